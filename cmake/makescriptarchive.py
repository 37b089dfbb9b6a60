"""makescriptarchive.py ARCHIVE NAME=SOURCE...

Writes a zip archive whose members are the given sources under the given
names, each followed by NAME + "c", its compiled form with an unchecked hash
(the importer then never reads the source to validate it). Members are stored
uncompressed, dated 1980-01-01 and written in the order given.
"""
import importlib.util
import marshal
import os
import sys
import zipfile

DATE = (1980, 1, 1, 0, 0, 0)


def compiled(name, source_bytes):
    # What py_compile writes for PycInvalidationMode.UNCHECKED_HASH, with the
    # member name as the file name that tracebacks show.
    code = compile(source_bytes, name, "exec", dont_inherit=True)
    source_hash = importlib.util.source_hash(source_bytes)
    header = importlib.util.MAGIC_NUMBER + (0b01).to_bytes(4, "little") + source_hash
    return header + marshal.dumps(code)


def member(archive, name, data):
    info = zipfile.ZipInfo(name, DATE)
    info.compress_type = zipfile.ZIP_STORED
    info.external_attr = 0o644 << 16
    archive.writestr(info, data)


def main(argv):
    if len(argv) < 3:
        sys.stderr.write(__doc__)
        return 2
    output = argv[1]
    temporary = output + ".tmp"
    with zipfile.ZipFile(temporary, "w", zipfile.ZIP_STORED) as archive:
        for item in argv[2:]:
            name, _, path = item.partition("=")
            if not name.endswith(".py") or not path:
                sys.stderr.write("makescriptarchive.py: bad member %r\n" % item)
                return 2
            with open(path, "rb") as source:
                data = source.read()
            member(archive, name, data)
            member(archive, name + "c", compiled(name, data))
    os.replace(temporary, output)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
