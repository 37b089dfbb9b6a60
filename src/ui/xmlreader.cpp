// The UI description reader. Sections: values of the description (booleans,
// ints, floats, colours, ASCII strings, alignment words); file paths and zip
// members; construction, globals and scripts; elements; attributes.
#include "ui/xmlreader.h"

#include "ui/absolutelayout.h"
#include "ui/borderlayout.h"
#include "ui/boxlayout.h"
#include "ui/button.h"
#include "ui/checkbox.h"
#include "ui/color.h"
#include "ui/dial.h"
#include "ui/emptyborder.h"
#include "ui/flowlayout.h"
#include "ui/font.h"
#include "ui/image.h"
#include "ui/imageicon.h"
#include "ui/imagereader.h"
#include "ui/imagereaderpng.h"
#include "ui/label.h"
#include "ui/nativepanel.h"
#include "ui/panel.h"
#include "ui/scrollpane.h"
#include "ui/separator.h"
#include "ui/tabbedpane.h"
#include "ui/textfield.h"
#include "ui/togglebutton.h"
#include "ui/viewport.h"
#include "util/assert.h"
#include "util/file.h"
#include "util/log.h"
#include "util/python/interpreter.h"
#include "util/python/scriptglobal.h"
#include "util/zipreader.h"

#include <Python.h>
#include <libxml/parser.h>
#include <libxml/tree.h>
#include <png.h>

#include <algorithm>
#include <cfloat>
#include <climits>
#include <cmath>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <locale.h>
#include <memory>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace ui {

namespace {

// Values of the description ---------------------------------------------------

// An attribute's value while it is in use; null when the attribute is absent.
class _Attribute {
public:
    // xmlGetProp returns a new allocation owned by this object and freed with xmlFree; copying is
    // deleted so that it is freed exactly once.
    _Attribute(xmlNode* node, const char* name)
        : m_value(xmlGetProp(node, reinterpret_cast<const xmlChar*>(name)))
    {
    }
    ~_Attribute() { xmlFree(m_value); }
    _Attribute(const _Attribute&) = delete;
    _Attribute& operator=(const _Attribute&) = delete;

    const char* get() const { return reinterpret_cast<const char*>(m_value); }

private:
    xmlChar* m_value;
};

long line_of(const xmlNode* node)
{
    // Lines past 65535 come out right because the parse asks for XML_PARSE_BIG_LINES.
    return xmlGetLineNo(node);
}

bool is_named(const xmlNode* node, const char* name)
{
    return xmlStrEqual(node->name, reinterpret_cast<const xmlChar*>(name));
}

// The bytes of a value or of an element's text as the tree holds them,
// counted without copying. No piece is an entity's expansion: declarations
// are refused.
size_t length_of(const xmlNode* pieces)
{
    size_t length = 0;
    // Element pieces add their own text recursively; any other kind of node, such as a comment,
    // adds nothing.
    for (const xmlNode* piece = pieces; piece; piece = piece->next) {
        if (XML_ELEMENT_NODE == piece->type) {
            length += length_of(piece->children);
        } else if ((XML_TEXT_NODE == piece->type || XML_CDATA_SECTION_NODE == piece->type ||
                    XML_ENTITY_REF_NODE == piece->type) &&
                   piece->content) {
            length += static_cast<size_t>(xmlStrlen(piece->content));
        }
    }
    return length;
}

// False, after a warning, when a value of the element is too long to be
// read: what a value costs the widgets grows with its length.
bool has_short_values(xmlNode* node)
{
    for (const xmlAttr* attribute = node->properties; attribute; attribute = attribute->next) {
        // One oversized attribute rejects the whole element, not only that attribute, and the
        // check runs before any value is fetched.
        if (length_of(attribute->children) > XmlReader::MAX_VALUE_LENGTH) {
            UTIL_LOG(util::LOG_LEVEL_WARNING) << "XmlReader: skipped element with an attribute value longer than "
                                              << XmlReader::MAX_VALUE_LENGTH << " bytes (line " << line_of(node)
                                              << ").";
            return false;
        }
    }
    return true;
}

// A description needs no entities of its own, and the tree keeps their
// references: every fetch of a value would expand them anew, beyond the
// XML library's own bound on expansion. They are never declared.
void refuse_entity(void* context, const xmlChar*, int, const xmlChar*, const xmlChar*, xmlChar*)
{
    // This handler only warns. With the declaration handler replaced, the parser records no
    // entity, so a later reference has nothing to expand.
    UTIL_LOG(util::LOG_LEVEL_WARNING) << "XmlReader: refused entity declaration (line "
                                      << xmlSAX2GetLineNumber(context) << ").";
}

void refuse_unparsed_entity(void* context, const xmlChar* name, const xmlChar* publicId, const xmlChar* systemId,
                            const xmlChar*)
{
    // Unparsed declarations take the same path, so both kinds are refused with one message.
    refuse_entity(context, name, XML_EXTERNAL_GENERAL_UNPARSED_ENTITY, publicId, systemId, 0);
}

// Exactly "true" or "false"; anything else leaves the default.
bool read_boolean(xmlNode* node, const char* name, bool* value)
{
    const _Attribute attribute(node, name);
    if (!attribute.get()) {
        return false;
    }
    // Case matters: "True" or "1" leave the caller's value as it was.
    if (0 == strcmp("true", attribute.get())) {
        *value = true;
        return true;
    }
    if (0 == strcmp("false", attribute.get())) {
        *value = false;
        return true;
    }
    return false;
}

// The reading of atoi (blanks and a sign first, digits up to the first other
// character, 0 without digits), held within int where atoi would overflow.
int to_int(const char* text)
{
    const char* p = text;
    // Example: "  -12ab" skips the blanks, takes the sign, reads 1 and 2, and gives -12.
    while (' ' == *p || ('\t' <= *p && *p <= '\r')) {
        ++p;
    }
    const bool negative = '-' == *p;
    if ('-' == *p || '+' == *p) {
        ++p;
    }
    // The magnitude stops growing at INT_MAX + 1, so text of any length cannot overflow long long,
    // and the most negative int is still read exactly. A larger magnitude clamps to INT_MAX or
    // INT_MIN.
    const long long limit = 1LL + INT_MAX;
    long long magnitude = 0;
    for (; '0' <= *p && *p <= '9'; ++p) {
        magnitude = std::min(limit, magnitude * 10 + (*p - '0'));
    }
    return static_cast<int>(negative ? std::max<long long>(-magnitude, INT_MIN) : std::min<long long>(magnitude, INT_MAX));
}

// Within the range that the layouts' arithmetic holds (see the header);
// beyond it the attribute is ignored.
bool read_int(xmlNode* node, const char* name, int* value)
{
    const _Attribute attribute(node, name);
    if (!attribute.get()) {
        return false;
    }
    const int read = to_int(attribute.get());
    // The range is symmetric around 0 and checked after the clamp, so an overflowing value is
    // reported as out of range instead of wrapping.
    if (read < -XmlReader::MAX_INT_VALUE || XmlReader::MAX_INT_VALUE < read) {
        UTIL_LOG(util::LOG_LEVEL_WARNING) << "XmlReader: ignored " << name << " attribute outside "
                                          << -XmlReader::MAX_INT_VALUE << " to " << XmlReader::MAX_INT_VALUE
                                          << " (line " << line_of(node) << ").";
        return false;
    }
    *value = read;
    return true;
}

// atof's reading as in the C locale, whatever locale the host runs in (a
// decimal comma would otherwise read "0.5" as 0), narrowed to float.
float to_float(const char* text)
{
    // The C locale is made once, on first use, and kept for the life of the process; if it cannot
    // be made, strtod reads in the current locale.
    static const locale_t c = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(0));
    // As with atof, text without digits reads as 0 and anything after the number is ignored.
    const double value = c ? strtod_l(text, 0, c) : strtod(text, 0);
    if (std::isnan(value)) {
        return static_cast<float>(value);
    }
    // Beyond float's range the narrowing itself would be undefined.
    if (value > FLT_MAX) {
        return INFINITY;
    }
    if (value < -FLT_MAX) {
        return -INFINITY;
    }
    return static_cast<float>(value);
}

// The bytes up to the first one that is not 7-bit ASCII.
bool read_ascii(xmlNode* node, const char* name, std::string* value)
{
    const _Attribute attribute(node, name);
    if (!attribute.get()) {
        return false;
    }
    const char* text = attribute.get();
    const char* end = text;
    // A value that turns non-ASCII after three letters keeps those three; an empty value gives an
    // empty string and still returns true.
    while (*end && 0 == (static_cast<unsigned char>(*end) & 0x80)) {
        ++end;
    }
    value->assign(text, end);
    return true;
}

int hex_digit(char c)
{
    if ('0' <= c && c <= '9') {
        return c - '0';
    }
    if ('a' <= c && c <= 'f') {
        return c - 'a' + 10;
    }
    if ('A' <= c && c <= 'F') {
        return c - 'A' + 10;
    }
    // -1 marks a character that is not hexadecimal, which makes to_color fail.
    return -1;
}

// "#" and 3, 4, 6 or 8 hexadecimal digits: red, green, blue and alpha when
// given, one digit per component over 15, two over 255.
bool to_color(const char* text, Color* color)
{
    if ('#' != text[0]) {
        return false;
    }
    const char* digits = text + 1;
    const size_t nDigits = strlen(digits);
    if (3 != nDigits && 4 != nDigits && 6 != nDigits && 8 != nDigits) {
        return false;
    }
    // The number of components is the digit count over the width, so 3 or 6 digits set three
    // components and leave alpha at 1. Example: "#f80" gives red 15/15 = 1, green 8/15 and blue 0;
    // "#ff800080" gives alpha 128/255.
    const size_t width = nDigits < 6 ? 1 : 2;
    const float scale = 1 == width ? 15.0f : 255.0f;
    float components[4] = {0.0f, 0.0f, 0.0f, 1.0f};
    for (size_t i = 0; i < nDigits / width; ++i) {
        int value = 0;
        for (size_t j = 0; j < width; ++j) {
            const int digit = hex_digit(digits[i * width + j]);
            if (digit < 0) {
                return false;
            }
            value = value * 16 + digit;
        }
        components[i] = static_cast<float>(value) / scale;
    }
    *color = Color(components[0], components[1], components[2], components[3]);
    return true;
}

template <typename T>
struct _Word {
    const char* word;
    T value;
};

// read_word takes the first exact match in these tables.
const _Word<HorizontalAlignment> HORIZONTAL_WORDS[] = {
    {"left", ALIGN_HORIZONTAL_LEFT}, {"right", ALIGN_HORIZONTAL_RIGHT}, {"center", ALIGN_HORIZONTAL_CENTER}};
const _Word<VerticalAlignment> VERTICAL_WORDS[] = {
    {"top", ALIGN_VERTICAL_TOP}, {"bottom", ALIGN_VERTICAL_BOTTOM}, {"center", ALIGN_VERTICAL_CENTER}};
const _Word<TabLayout> TAB_LAYOUT_WORDS[] = {{"scroll", TAB_LAYOUT_SCROLL}, {"wrap", TAB_LAYOUT_WRAP}};
const _Word<TabPlacement> TAB_PLACEMENT_WORDS[] = {{"bottom", TAB_PLACEMENT_BOTTOM},
                                                  {"left", TAB_PLACEMENT_LEFT},
                                                  {"right", TAB_PLACEMENT_RIGHT},
                                                  {"top", TAB_PLACEMENT_TOP}};

// One of the words, compared exactly; an absent attribute or another word
// changes nothing.
template <typename T, size_t N>
bool read_word(xmlNode* node, const char* name, const _Word<T> (&words)[N], T* value)
{
    const _Attribute attribute(node, name);
    if (!attribute.get()) {
        return false;
    }
    // Matching is case sensitive and covers the whole value: "Left" and "left " leave the value
    // unset.
    for (const _Word<T>& word : words) {
        if (0 == strcmp(word.word, attribute.get())) {
            *value = word.value;
            return true;
        }
    }
    return false;
}

// File paths and zip members --------------------------------------------------

// A file path of the description while it is in use. A relative path starts
// in the description's folder; "archive|member" names a member of a zip
// archive, which is copied into a temporary file removed when the path goes.
// A member that cannot be copied leaves the path as written, and opening it
// fails like opening any missing file.
class _FilePath {
public:
    // A relative value is appended directly to the folder string.
    _FilePath(const char* folder, const char* value)
        : m_name(util::is_path_relative(value) ? std::string(folder) + value : std::string(value))
        , m_path(m_name)
    {
        // Without a bar, the path is used as it is. With one, the part before the first bar is the
        // archive and the rest is the member, so a member name may itself contain bars.
        const std::string::size_type bar = m_name.find('|');
        if (std::string::npos == bar) {
            return;
        }
        void* data = 0;
        unsigned int nBytes = 0;
        if (!util::ZipReader(m_name.substr(0, bar).c_str()).readFile(m_name.substr(bar + 1).c_str(), &data, &nBytes)) {
            return;
        }
        // The member's bytes and the temporary name are freed with free on every path out.
        const std::unique_ptr<void, void (*)(void*)> member(data, free);
        const std::unique_ptr<char, void (*)(void*)> temporary(util::get_temp_file_name(), free);
        if (!temporary) {
            return;
        }
        FILE* file = fopen(temporary.get(), "wb");
        // The file counts as written only when every byte went out and the close succeeded;
        // otherwise the partial file is removed so no temporary is left behind.
        bool written = 0 != file && nBytes == fwrite(data, 1, nBytes, file);
        written = 0 != file && 0 == fclose(file) && written;
        if (!written) {
            remove(temporary.get());
            return;
        }
        // The path switches only here, so the destructor removes only a file this object made.
        m_path = temporary.get();
        m_temporary = true;
    }

    ~_FilePath()
    {
        if (m_temporary) {
            remove(m_path.c_str());
        }
    }

    _FilePath(const _FilePath&) = delete;
    _FilePath& operator=(const _FilePath&) = delete;

    // What to open.
    const char* get() const { return m_path.c_str(); }
    // The value as written, resolved against the folder: what messages name.
    const char* getName() const { return m_name.c_str(); }

private:
    std::string m_name;
    std::string m_path;
    bool m_temporary = false;
};

// Which file a path value names, whatever its spelling: the device, inode,
// size and change time of the file or archive, and a member's name; empty
// when nothing is there.
std::string identity_of(const char* folder, const char* value)
{
    // The path is resolved the same way as in _FilePath, so a relative and an absolute spelling of
    // one file give one identity.
    std::string path = util::is_path_relative(value) ? std::string(folder) + value : std::string(value);
    std::string member;
    const std::string::size_type bar = path.find('|');
    if (std::string::npos != bar) {
        // The member part keeps its bar, so an archive and one of its members get different
        // identities, and so do two members of one archive.
        member = path.substr(bar);
        path.erase(bar);
    }
    struct stat info;
    if (0 != stat(path.c_str(), &info)) {
        return std::string();
    }
    // Because size and change time are part of the key, a file rewritten in place yields a new
    // identity.
    return std::to_string(info.st_dev) + ":" + std::to_string(info.st_ino) + ":" + std::to_string(info.st_size) +
           ":" + std::to_string(info.st_mtim.tv_sec) + "." + std::to_string(info.st_mtim.tv_nsec) + member;
}

// The header's part of reading a PNG, quietly: the reader reports the
// file's faults when it decodes it. libpng leaves through longjmp on an
// error, so nothing here owns an object with a destructor.
void ignore_png_warning(png_structp, png_const_charp) {}

void leave_png(png_structp png, png_const_charp)
{
    // libpng's error handler must not return; this jumps back to the setjmp in read_png_size.
    png_longjmp(png, 1);
}

bool read_png_size(png_structp png, png_infop info, FILE* file, unsigned long* pixels)
{
    // setjmp returns nonzero only when leave_png jumps back here after a libpng error.
    if (setjmp(png_jmpbuf(png))) {
        return false;
    }
    png_init_io(png, file);
    // libpng starts reading after the 8-byte signature, so the file handed in must already stand
    // past it.
    png_set_sig_bytes(png, 8);
    png_read_info(png, info);
    *pixels = static_cast<unsigned long>(png_get_image_width(png, info)) * png_get_image_height(png, info);
    return true;
}

// The pixels a PNG file says it holds, read from its header without
// decoding it; false when the file gives no header that libpng takes, so
// that decoding it would fail too.
bool png_size(const char* path, unsigned long* pixels)
{
    FILE* file = ImageReaderPng::openFileIfReadable(path);
    if (0 == file) {
        return false;
    }
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, 0, leave_png, ignore_png_warning);
    // Each struct is made only if the one before it was; png_destroy_read_struct frees whichever
    // of them exist.
    png_infop info = 0 != png ? png_create_info_struct(png) : 0;
    const bool read = 0 != info && read_png_size(png, info, file, pixels);
    png_destroy_read_struct(&png, 0 != info ? &info : 0, 0);
    fclose(file);
    return read;
}

}

// Construction, globals and scripts -----------------------------------------

XmlReader::XmlReader(const char* fileName, NativePeerType type, const GlobalVariable* globals, unsigned int count)
    : m_nativePanel(0)
    , m_namespace(0)
    , m_fileName(0)
    , m_folder(0)
    , m_decodedPixels(0)
{
    UTIL_ASSERT(0 != fileName);
    UTIL_ASSERT(0 != globals || 0 == count);
    // The panel may be null; the destructor and the check before reading both guard against that.
    m_nativePanel = NativePanel::create(type);
    m_fileName = strdup(fileName);
    UTIL_ASSERT(0 != m_fileName);
    m_folder = util::get_path_part(fileName);
    UTIL_ASSERT(0 != m_folder);

    // The script namespace is a copy of the __main__ dictionary, so names that the description's
    // scripts define stay out of __main__. Without a running interpreter or a __main__ module, the
    // namespace stays null and nothing is read.
    if (util::is_interpreter_running()) {
        PyObject* main = PyDict_GetItemString(PyImport_GetModuleDict(), "__main__");
        if (main) {
            PyObject* mainDictionary = PyModule_GetDict(main);
            UTIL_ASSERT(0 != mainDictionary);
            m_namespace = PyDict_Copy(mainDictionary);
            util::print_script_error();
        }
    }
    if (m_namespace) {
        bindGlobals(globals, count);
    }
    // Reading needs both a panel to fill and a namespace for scripts to run in; without either,
    // the reader holds an empty panel or none.
    if (!m_nativePanel || !m_namespace) {
        return;
    }
    m_nativePanel->setName("root");
    read();
}

XmlReader::~XmlReader()
{
    if (m_nativePanel) {
        // The count from NativePanel::create is released here, so a caller that keeps the panel
        // past the reader must retain it.
        util::release(m_nativePanel, __FILE__);
    }
    Py_XDECREF(m_namespace);
    free(m_folder);
    free(m_fileName);
}

NativePanel* XmlReader::getNativePanel() const
{
    return m_nativePanel;
}

bool XmlReader::bindGlobal(PyObject* dictionary, const char* name, const char* typeName, void* pointer)
{
    UTIL_ASSERT(0 != dictionary);
    return util::bind_script_global(dictionary, name, typeName, pointer);
}

void XmlReader::bindGlobals(const GlobalVariable* globals, unsigned int count)
{
    // sys is imported into the namespace, and the description's folder is appended to sys.path so
    // imports in its scripts can find modules beside it.
    runCode("import sys;");
    // Through the interpreter's API: pasted into code, a quote in the folder's
    // name would end the string literal and run the rest as code.
    PyObject* path = PySys_GetObject("path");
    PyObject* folder = PyUnicode_DecodeFSDefault(m_folder);
    if (path && folder && PyList_Check(path)) {
        PyList_Append(path, folder);
    }
    Py_XDECREF(folder);
    util::print_script_error();

    // Each global's module is imported before its pointer is bound. A failed binding only warns,
    // and the remaining globals still bind.
    for (unsigned int i = 0; i < count; ++i) {
        const GlobalVariable& global = globals[i];
        if (global.module) {
            runCode(("import " + std::string(global.module) + ";").c_str());
        }
        if (!bindGlobal(m_namespace, global.name, global.typeName, global.pointer)) {
            UTIL_LOG(util::LOG_LEVEL_WARNING) << "XmlReader: failed to bind global (" << global.name << ", "
                                              << global.typeName << ").";
        }
    }
    runCode("import qorv.ui;");
    // The panel is bound last, under the name "panel", so it replaces any earlier global of that
    // name.
    if (!bindGlobal(m_namespace, "panel", "_p_ui__NativePanel", m_nativePanel)) {
        UTIL_LOG(util::LOG_LEVEL_WARNING) << "XmlReader: failed to bind global (panel, _p_ui__NativePanel).";
    }
}

void XmlReader::runCode(const char* code)
{
    // The reader's namespace serves as both globals and locals; an exception is reported through
    // print_script_error instead of being passed on.
    PyObject* result = PyRun_StringFlags(code, Py_file_input, m_namespace, m_namespace, 0);
    Py_XDECREF(result);
    util::print_script_error();
}

void XmlReader::read()
{
    // The deleters close both the file and the parser context on every return.
    const std::unique_ptr<FILE, int (*)(FILE*)> file(util::open_regular_file(m_fileName), fclose);
    const std::unique_ptr<xmlParserCtxt, void (*)(xmlParserCtxt*)> parser(xmlNewParserCtxt(), xmlFreeParserCtxt);
    if (!file || !parser) {
        return;
    }
    // The handlers are set on the context before parsing, so no entity of the description is ever
    // recorded.
    parser->sax->entityDecl = refuse_entity;
    parser->sax->unparsedEntityDecl = refuse_unparsed_entity;
    // The description names no network resource; nothing is fetched for it.
    const std::unique_ptr<xmlDoc, void (*)(xmlDoc*)> document(
        xmlCtxtReadFd(parser.get(), fileno(file.get()), m_fileName, 0, XML_PARSE_NONET | XML_PARSE_BIG_LINES),
        xmlFreeDoc);
    if (!document) {
        return;
    }
    xmlNode* root = xmlDocGetRootElement(document.get());
    // Any root other than qorvui leaves the content pane empty.
    if (!root || !is_named(root, "qorvui")) {
        return;
    }
    Container* contentPane = m_nativePanel->getContentPane();
    UTIL_ASSERT(0 != contentPane);
    // Top-level elements go into the content pane without constraints.
    buildChildren(root->children, *contentPane, 0);
}

void XmlReader::runScript(xmlNode* node)
{
    const _Attribute source(node, "src");
    if (source.get()) {
        // A script file goes through _FilePath, so it may be a zip member copied to a temporary
        // file that lives until the script has run.
        const _FilePath path(m_folder, source.get());
        FILE* file = util::open_regular_file(path.get());
        if (!file) {
            UTIL_LOG(util::LOG_LEVEL_WARNING) << "XmlReader: failed to run python script '" << path.getName()
                                              << "' (line " << line_of(node) << ").";
            return;
        }
        // The interpreter closes the file.
        PyObject* result = PyRun_FileExFlags(file, path.getName(), Py_file_input, m_namespace, m_namespace, 1, 0);
        Py_XDECREF(result);
    } else {
        // Inline code is size-checked before xmlNodeGetContent copies it; an element with no text
        // runs as an empty string.
        if (length_of(node->children) > MAX_SCRIPT_LENGTH) {
            UTIL_LOG(util::LOG_LEVEL_WARNING) << "XmlReader: skipped script longer than " << MAX_SCRIPT_LENGTH
                                              << " bytes (line " << line_of(node) << ").";
            return;
        }
        const std::unique_ptr<xmlChar, void (*)(void*)> text(xmlNodeGetContent(node), xmlFree);
        PyObject* result = PyRun_StringFlags(text ? reinterpret_cast<const char*>(text.get()) : "", Py_file_input,
                                             m_namespace, m_namespace, 0);
        Py_XDECREF(result);
    }
    util::print_script_error();
}

// Elements ------------------------------------------------------------------

void XmlReader::buildChildren(xmlNode* first, Container& container, const void* constraints)
{
    // A script may take the container out of the tree while its children are
    // built: it lives until they are.
    const util::Ref<Container> held = util::Ref<Container>::retained(&container);
    for (xmlNode* node = first; node; node = node->next) {
        // Text and comment nodes between elements are skipped.
        if (XML_ELEMENT_NODE != node->type) {
            continue;
        }
        // build runs script elements itself and returns null for them, so each script runs in
        // document order and sees the children built before it.
        const util::Ref<Component> component = build(node);
        if (component) {
            // Every child gets the same constraints; a border-layout region passes its location
            // this way.
            container.add(component.get(), constraints);
        }
    }
}

void XmlReader::buildContainerChildren(xmlNode* first, Container& container)
{
    static const struct {
        const char* name;
        BorderLayoutLocation location;
    } WRAPPERS[] = {{"north", BORDER_LAYOUT_LOCATION_NORTH},
                    {"south", BORDER_LAYOUT_LOCATION_SOUTH},
                    {"east", BORDER_LAYOUT_LOCATION_EAST},
                    {"west", BORDER_LAYOUT_LOCATION_WEST},
                    {"center", BORDER_LAYOUT_LOCATION_CENTER}};
    // Region wrappers mean something only under a border layout. Otherwise every element is a
    // child, and a wrapper is an unknown name that builds nothing.
    if (!dynamic_cast<BorderLayout*>(container.getLayout())) {
        buildChildren(first, container, 0);
        return;
    }
    for (xmlNode* node = first; node; node = node->next) {
        if (XML_ELEMENT_NODE != node->type) {
            continue;
        }
        // Under a border layout, elements outside a wrapper are ignored, and every child inside a
        // wrapper is added with that region's location.
        for (const auto& wrapper : WRAPPERS) {
            if (is_named(node, wrapper.name)) {
                buildChildren(node->children, container, &wrapper.location);
            }
        }
    }
}

util::Ref<Component> XmlReader::build(xmlNode* node)
{
    // The length check comes first for every element, scripts included, so a script with an
    // overlong attribute is never run.
    if (!has_short_values(node)) {
        return util::Ref<Component>();
    }
    if (is_named(node, "button")) {
        return buildButton(node, util::adopt(new Button(0)));
    }
    if (is_named(node, "check-box")) {
        return buildButton(node, util::adopt(new CheckBox(0)));
    }
    if (is_named(node, "toggle-button")) {
        return buildButton(node, util::adopt(new ToggleButton(0)));
    }
    if (is_named(node, "dial")) {
        return buildDial(node);
    }
    if (is_named(node, "label")) {
        return buildLabel(node);
    }
    if (is_named(node, "panel")) {
        return buildPanel(node);
    }
    if (is_named(node, "scroll-pane")) {
        // Scroll panes start with both bars always shown.
        return buildContainer(node, util::adopt(new ScrollPane(0, SCROLL_BAR_POLICY_ALWAYS, SCROLL_BAR_POLICY_ALWAYS)));
    }
    if (is_named(node, "separator")) {
        const util::Ref<Separator> separator = util::adopt(new Separator(SEPARATOR_ORIENTATION_HORIZONTAL));
        readCommonAttributes(node, *separator);
        return separator;
    }
    if (is_named(node, "tabbed-pane")) {
        return buildTabbedPane(node);
    }
    if (is_named(node, "text-field")) {
        return buildTextField(node);
    }
    if (is_named(node, "viewport")) {
        return buildContainer(node, util::adopt(new Viewport(0)));
    }
    // A script runs where it stands and yields no component.
    if (is_named(node, "script")) {
        runScript(node);
    }
    return util::Ref<Component>();
}

util::Ref<Component> XmlReader::buildButton(xmlNode* node, const util::Ref<AbstractButton>& button)
{
    readCommonAttributes(node, *button);
    std::string text;
    if (read_ascii(node, "action-command", &text)) {
        button->setActionCommand(text.c_str());
    }
    // An icon that fails to load logs a warning and leaves the button's icon as it was.
    if (const util::Ref<Icon> icon = readIcon(node, "disabled-icon")) {
        button->setDisabledIcon(icon.get());
    }
    if (const util::Ref<Icon> icon = readIcon(node, "disabled-selected-icon")) {
        button->setDisabledSelectedIcon(icon.get());
    }
    HorizontalAlignment horizontal;
    if (read_word(node, "horizontal-alignment", HORIZONTAL_WORDS, &horizontal)) {
        button->setHorizontalAlignment(horizontal);
    }
    if (read_word(node, "horizontal-text-alignment", HORIZONTAL_WORDS, &horizontal)) {
        button->setHorizontalTextAlignment(horizontal);
    }
    if (const util::Ref<Icon> icon = readIcon(node, "icon")) {
        button->setIcon(icon.get());
    }
    int gap;
    if (read_int(node, "icon-text-gap", &gap)) {
        button->setIconTextGap(gap);
    }
    // Each margin side starts from the button's current margin and is replaced only when read;
    // setMargin runs even when no side was given.
    Insets margin = button->getMargin();
    read_int(node, "margin-top", &margin.top);
    read_int(node, "margin-left", &margin.left);
    read_int(node, "margin-right", &margin.right);
    read_int(node, "margin-bottom", &margin.bottom);
    button->setMargin(margin);
    if (const util::Ref<Icon> icon = readIcon(node, "pressed-icon")) {
        button->setPressedIcon(icon.get());
    }
    bool flag;
    if (read_boolean(node, "rollover-enabled", &flag)) {
        button->setRolloverEnabled(flag);
    }
    if (const util::Ref<Icon> icon = readIcon(node, "rollover-icon")) {
        button->setRolloverIcon(icon.get());
    }
    if (const util::Ref<Icon> icon = readIcon(node, "rollover-selected-icon")) {
        button->setRolloverSelectedIcon(icon.get());
    }
    if (read_boolean(node, "selected", &flag)) {
        button->setSelected(flag);
    }
    if (const util::Ref<Icon> icon = readIcon(node, "selected-icon")) {
        button->setSelectedIcon(icon.get());
    }
    if (read_ascii(node, "text", &text)) {
        button->setText(text.c_str());
    }
    VerticalAlignment vertical;
    if (read_word(node, "vertical-alignment", VERTICAL_WORDS, &vertical)) {
        button->setVerticalAlignment(vertical);
    }
    if (read_word(node, "vertical-text-alignment", VERTICAL_WORDS, &vertical)) {
        button->setVerticalTextAlignment(vertical);
    }
    return button;
}

util::Ref<Component> XmlReader::buildDial(xmlNode* node)
{
    const util::Ref<Dial> dial = util::adopt(new Dial());
    readCommonAttributes(node, *dial);
    std::string text;
    if (read_ascii(node, "action-command", &text)) {
        dial->setActionCommand(text.c_str());
    }
    bool flag;
    if (read_boolean(node, "rollover-enabled", &flag)) {
        dial->setRolloverEnabled(flag);
    }
    // The ticks are made in one step: growing the count tick by tick would
    // copy the angles once per tick. Ticks the dial cannot take are skipped.
    std::vector<xmlNode*> ticks;
    for (xmlNode* tick = node->children; tick; tick = tick->next) {
        if (XML_ELEMENT_NODE == tick->type && is_named(tick, "tick") && has_short_values(tick)) {
            ticks.push_back(tick);
        }
    }
    // Example: a dial that already has 2 ticks and gets 3 tick elements is set to 5 ticks, and the
    // elements fill ticks 2, 3 and 4.
    const unsigned int firstTickNo = dial->getTickCount();
    if (!ticks.empty()) {
        dial->setTickCount(firstTickNo + static_cast<unsigned int>(ticks.size()));
    }
    for (size_t i = 0; i < ticks.size() && firstTickNo + i < dial->getTickCount(); ++i) {
        xmlNode* tick = ticks[i];
        const unsigned int tickNo = firstTickNo + static_cast<unsigned int>(i);
        const _Attribute angle(tick, "angle");
        // A tick without an angle sits at 0, and an angle with no digits also reads as 0.
        dial->setTickAngle(tickNo, angle.get() ? to_float(angle.get()) : 0.0f);
        if (const util::Ref<Icon> icon = readIcon(tick, "disabled-icon")) {
            dial->setDisabledIcon(tickNo, icon.get());
        }
        if (const util::Ref<Icon> icon = readIcon(tick, "icon")) {
            dial->setIcon(tickNo, icon.get());
        }
        if (const util::Ref<Icon> icon = readIcon(tick, "pressed-icon")) {
            dial->setPressedIcon(tickNo, icon.get());
        }
        if (const util::Ref<Icon> icon = readIcon(tick, "rollover-icon")) {
            dial->setRolloverIcon(tickNo, icon.get());
        }
        bool selected = false;
        // setSelectedTick is called for each selected tick, in document order.
        read_boolean(tick, "selected", &selected);
        if (selected) {
            dial->setSelectedTick(tickNo);
        }
    }
    return dial;
}

util::Ref<Component> XmlReader::buildLabel(xmlNode* node)
{
    const util::Ref<Label> label = util::adopt(new Label(0));
    readCommonAttributes(node, *label);
    if (const util::Ref<Icon> icon = readIcon(node, "disabled-icon")) {
        label->setDisabledIcon(icon.get());
    }
    HorizontalAlignment horizontal;
    if (read_word(node, "horizontal-alignment", HORIZONTAL_WORDS, &horizontal)) {
        label->setHorizontalAlignment(horizontal);
    }
    if (read_word(node, "horizontal-text-alignment", HORIZONTAL_WORDS, &horizontal)) {
        label->setHorizontalTextAlignment(horizontal);
    }
    if (const util::Ref<Icon> icon = readIcon(node, "icon")) {
        label->setIcon(icon.get());
    }
    int gap;
    if (read_int(node, "icon-text-gap", &gap)) {
        label->setIconTextGap(gap);
    }
    std::string text;
    if (read_ascii(node, "text", &text)) {
        label->setText(text.c_str());
    }
    VerticalAlignment vertical;
    if (read_word(node, "vertical-alignment", VERTICAL_WORDS, &vertical)) {
        label->setVerticalAlignment(vertical);
    }
    if (read_word(node, "vertical-text-alignment", VERTICAL_WORDS, &vertical)) {
        label->setVerticalTextAlignment(vertical);
    }
    return label;
}

util::Ref<Component> XmlReader::buildContainer(xmlNode* node, const util::Ref<Container>& container)
{
    readContainerAttributes(node, *container);
    buildContainerChildren(node->children, *container);
    return container;
}

util::Ref<Component> XmlReader::buildTabbedPane(xmlNode* node)
{
    const util::Ref<TabbedPane> tabbedPane = util::adopt(new TabbedPane());
    // buildContainer runs first, so the tab attributes apply after the tabs have been added.
    buildContainer(node, tabbedPane);
    TabLayout layout;
    if (read_word(node, "tab-layout", TAB_LAYOUT_WORDS, &layout)) {
        tabbedPane->setTabLayoutPolicy(layout);
    }
    TabPlacement placement;
    if (read_word(node, "tab-placement", TAB_PLACEMENT_WORDS, &placement)) {
        tabbedPane->setTabPlacement(placement);
    }
    return tabbedPane;
}

util::Ref<Component> XmlReader::buildTextField(xmlNode* node)
{
    // A text field starts with no text and 10 columns.
    const util::Ref<TextField> textField = util::adopt(new TextField(0, 10));
    readCommonAttributes(node, *textField);
    int columns;
    if (read_int(node, "column-count", &columns)) {
        // A negative count is a contract violation of the field: a
        // description must not stop the host.
        if (columns < 0) {
            UTIL_LOG(util::LOG_LEVEL_WARNING) << "XmlReader: ignored negative column-count attribute (line "
                                              << line_of(node) << ").";
        } else {
            textField->setColumnCount(columns);
        }
    }
    const _Attribute echo(node, "echo-char");
    // Only the first byte of echo-char is used; an empty value leaves the echo as it was.
    if (echo.get() && echo.get()[0]) {
        textField->setEchoChar(echo.get()[0]);
    }
    int offset;
    if (read_int(node, "scroll-offset", &offset)) {
        textField->setScrollOffset(offset);
    }
    return textField;
}

util::Ref<Component> XmlReader::buildPanel(xmlNode* node)
{
    const util::Ref<Panel> panel = util::adopt(new Panel());
    // The background image is read after the children, so its decoded pixels count against
    // whatever budget the children's images have left.
    buildContainer(node, panel);
    if (const util::Ref<Image> image = readImage(node, "background-image")) {
        panel->setBackgroundImage(image.get());
    }
    return panel;
}

// Attributes ----------------------------------------------------------------

void XmlReader::readCommonAttributes(xmlNode* node, Component& component)
{
    std::string text;
    if (read_ascii(node, "name", &text)) {
        component.setName(text.c_str());
    }
    const Rectangle bounds = component.getBounds();
    int x = static_cast<int>(bounds.x);
    int y = static_cast<int>(bounds.y);
    const bool hasX = read_int(node, "x", &x);
    const bool hasY = read_int(node, "y", &y);
    if (hasX || hasY) {
        // A missing coordinate passes on the current one unrounded; the int defaults above are
        // overwritten only by values that were read.
        component.setLocation(Point(hasX ? x : bounds.x, hasY ? y : bounds.y));
    }
    int width = 0;
    int height = 0;
    const bool hasWidth = read_int(node, "width", &width);
    const bool hasHeight = read_int(node, "height", &height);
    if (hasWidth || hasHeight) {
        component.setSize(Dimension(hasWidth ? width : bounds.width, hasHeight ? height : bounds.height));
    }
    // -1 means "not given", and a given negative value counts the same. The preferred size is set
    // only when at least one side is given, and the other side becomes 0: preferred-width 120
    // alone gives 120 by 0.
    int preferredWidth = -1;
    int preferredHeight = -1;
    read_int(node, "preferred-width", &preferredWidth);
    read_int(node, "preferred-height", &preferredHeight);
    if (preferredWidth >= 0 || preferredHeight >= 0) {
        component.setPreferredSize(std::max(preferredWidth, 0), std::max(preferredHeight, 0));
    }
    bool flag;
    if (read_boolean(node, "enabled", &flag)) {
        component.setEnabled(flag);
    }
    if (read_boolean(node, "focusable", &flag)) {
        component.setFocusable(flag);
    }
    if (read_boolean(node, "visible", &flag)) {
        component.setVisible(flag);
    }
    // One Color serves both reads; to_color writes it only on success.
    Color color(0.0f, 0.0f, 0.0f, 1.0f);
    if (readColor(node, "background-color", &color)) {
        component.setBackgroundColor(color);
    }
    if (readColor(node, "foreground-color", &color)) {
        component.setForegroundColor(color);
    }
    // The font is always replaced, even without any font attribute: family and size carry over,
    // but the style becomes plain.
    const Font font = component.getFont();
    std::string family = font.getFamily();
    read_ascii(node, "font-family", &family);
    int size = font.getSize();
    int newSize = size;
    if (read_int(node, "font-size", &newSize)) {
        // A font of negative size is a contract violation: a description
        // must not stop the host.
        if (newSize < 0) {
            UTIL_LOG(util::LOG_LEVEL_WARNING) << "XmlReader: ignored negative font-size attribute (line "
                                              << line_of(node) << ").";
        } else {
            size = newSize;
        }
    }
    component.setFont(Font(family.c_str(), FONT_STYLE_PLAIN, size));
    // Any border value other than "empty" removes the border; an absent attribute keeps the
    // current one.
    const _Attribute border(node, "border");
    if (border.get()) {
        if (0 == strcmp("empty", border.get())) {
            const util::Ref<EmptyBorder> empty = util::adopt(new EmptyBorder(0, 0, 0, 0));
            component.setBorder(empty.get());
        } else {
            component.setBorder(0);
        }
    }
}

void XmlReader::readContainerAttributes(xmlNode* node, Container& container)
{
    readCommonAttributes(node, container);
    const _Attribute layout(node, "layout");
    // An unknown layout word leaves the current layout in place.
    if (layout.get()) {
        util::Ref<LayoutManager> manager;
        if (0 == strcmp("absolute", layout.get())) {
            manager = util::adopt(new AbsoluteLayout());
        } else if (0 == strcmp("border", layout.get())) {
            manager = util::adopt(new BorderLayout());
        } else if (0 == strcmp("box", layout.get())) {
            const util::Ref<BoxLayout> box = util::adopt(new BoxLayout(AXIS_X, 0.5));
            const _Attribute alignment(node, "box-layout-alignment");
            if (alignment.get()) {
                const float value = to_float(alignment.get());
                // An alignment outside [0, 1] is a contract violation of the
                // layout: a description must not stop the host.
                if (0.0f <= value && value <= 1.0f) {
                    box->setAlignment(value);
                } else {
                    UTIL_LOG(util::LOG_LEVEL_WARNING)
                        << "XmlReader: ignored box-layout-alignment outside 0 to 1 (line " << line_of(node) << ").";
                }
            }
            const _Attribute axis(node, "box-layout-axis");
            if (axis.get()) {
                // Axis words ignore case, unlike the description's other words.
                if (0 == strcasecmp("x", axis.get())) {
                    box->setAxis(AXIS_X);
                } else if (0 == strcasecmp("y", axis.get())) {
                    box->setAxis(AXIS_Y);
                }
            }
            manager = box;
        } else if (0 == strcmp("flow", layout.get())) {
            manager = util::adopt(new FlowLayout());
        }
        if (manager) {
            container.setLayout(manager.get());
        }
    }
    // The flow alignment applies to a flow layout set here or already in place, and is ignored
    // under any other layout.
    if (FlowLayout* flow = dynamic_cast<FlowLayout*>(container.getLayout())) {
        HorizontalAlignment alignment;
        if (read_word(node, "flow-layout-alignment", HORIZONTAL_WORDS, &alignment)) {
            flow->setAlignment(alignment);
        }
    }
}

bool XmlReader::readColor(xmlNode* node, const char* name, Color* color) const
{
    const _Attribute attribute(node, name);
    if (!attribute.get()) {
        return false;
    }
    if (!to_color(attribute.get(), color)) {
        UTIL_LOG(util::LOG_LEVEL_WARNING) << "XmlReader: failed to parse color attribute (line " << line_of(node)
                                          << ").";
        return false;
    }
    return true;
}

util::Ref<Image> XmlReader::readImage(xmlNode* node, const char* name)
{
    const _Attribute attribute(node, name);
    if (!attribute.get()) {
        return util::Ref<Image>();
    }
    // Images are cached by file identity, so a file named twice is decoded once and its pixels
    // counted once. A path with no identity, because nothing is there, is never cached.
    const std::string identity = identity_of(m_folder, attribute.get());
    const auto known = identity.empty() ? m_images.end() : m_images.find(identity);
    util::Ref<Image> image;
    bool beyondBudget = !identity.empty() && 0 != m_imagesBeyondBudget.count(identity);
    if (m_images.end() != known) {
        image = known->second;
    } else if (!beyondBudget) {
        const _FilePath path(m_folder, attribute.get());
        const std::unique_ptr<ImageReader> reader(ImageReader::createImageReader(path.get()));
        // The budget is what remains of MAX_DECODED_PIXELS for this reader. m_decodedPixels grows
        // only by amounts within the budget, so it never exceeds the maximum and the subtraction
        // cannot wrap.
        const unsigned long budget = MAX_DECODED_PIXELS - m_decodedPixels;
        unsigned long pixels = 0;
        // A file is decoded only when libpng accepts its header and the declared pixels fit; any
        // other file yields no image.
        if (reader && png_size(path.get(), &pixels)) {
            beyondBudget = pixels > budget;
            if (!beyondBudget) {
                image = util::adopt(reader->read());
            }
        }
        if (image) {
            // What was decoded is what counts, whatever the header said.
            pixels = static_cast<unsigned long>(image->getWidth()) * static_cast<unsigned long>(image->getHeight());
            // Example: with 1000 pixels left, a header declaring 900 but a decode of 1200 discards
            // the image and marks the file as beyond the budget.
            beyondBudget = pixels > budget;
            if (beyondBudget) {
                image.reset();
            } else {
                m_decodedPixels += pixels;
            }
        }
        // A failure that is not about the budget is cached as a null image, so a missing or broken
        // file is tried once and warned about at each use. Budget refusals go into their own set,
        // so each later use names the budget.
        if (!identity.empty()) {
            if (beyondBudget) {
                m_imagesBeyondBudget.insert(identity);
            } else {
                m_images[identity] = image;
            }
        }
    }
    if (beyondBudget) {
        UTIL_LOG(util::LOG_LEVEL_WARNING) << "XmlReader: ignored " << name << " attribute beyond the description's "
                                          << MAX_DECODED_PIXELS << " decoded pixels (line " << line_of(node) << ").";
        return util::Ref<Image>();
    }
    if (!image) {
        UTIL_LOG(util::LOG_LEVEL_WARNING) << "XmlReader: failed to load image attribute (line " << line_of(node)
                                          << ").";
    }
    return image;
}

util::Ref<Icon> XmlReader::readIcon(xmlNode* node, const char* name)
{
    const util::Ref<Image> image = readImage(node, name);
    if (!image) {
        return util::Ref<Icon>();
    }
    // Each call wraps the cached image in a new ImageIcon, so icons from one file share one
    // decoded image.
    return util::adopt<Icon>(new ImageIcon(image.get()));
}

}
