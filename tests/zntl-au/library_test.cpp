// The built plug-in library as a host sees it: what it exports, and the
// bundle it registers in the host's own platform layer when it is loaded.
#include "meterhost.h"

#include "bundle/bundle.h"
#include "cf/CoreFoundation.h"
#include "zntl/zintelconstants.h"

#include <gtest/gtest.h>

#include <elf.h>

#include <climits>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

using namespace zntltest;

namespace {

// The names a library defines in its dynamic symbol table: all that dlsym
// can find in it. Empty when the file is no 64-bit ELF file.
std::set<std::string> defined_dynamic_symbols(const char* path)
{
    // A missing or unreadable file gives an empty image, and so an empty set.
    std::ifstream file(path, std::ios::binary);
    const std::vector<char> image((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    std::set<std::string> names;
    Elf64_Ehdr header;
    if (image.size() < sizeof header) {
        return names;
    }
    memcpy(&header, image.data(), sizeof header);
    // The section table must lie inside the image. Comparing e_shnum with a quotient avoids
    // overflowing e_shnum·sizeof(Elf64_Shdr).
    if (0 != memcmp(header.e_ident, ELFMAG, SELFMAG) || ELFCLASS64 != header.e_ident[EI_CLASS]
        || sizeof(Elf64_Shdr) != header.e_shentsize || header.e_shoff > image.size()
        || header.e_shnum > (image.size() - header.e_shoff) / sizeof(Elf64_Shdr)) {
        return names;
    }
    std::vector<Elf64_Shdr> sections(header.e_shnum);
    memcpy(sections.data(), image.data() + header.e_shoff, header.e_shnum * sizeof(Elf64_Shdr));
    for (const Elf64_Shdr& section : sections) {
        // sh_link names the dynamic symbol section's string table. A link outside the table is
        // skipped.
        if (SHT_DYNSYM != section.sh_type || section.sh_link >= sections.size()) {
            continue;
        }
        const Elf64_Shdr& strings = sections[section.sh_link];
        // The bounds are checked by subtraction so that offset plus size cannot overflow. A bad
        // bound ends the scan with the names collected so far.
        if (section.sh_offset > image.size() || section.sh_size > image.size() - section.sh_offset
            || strings.sh_offset > image.size() || strings.sh_size > image.size() - strings.sh_offset) {
            return names;
        }
        // A trailing partial entry smaller than Elf64_Sym is never read.
        for (Elf64_Xword at = 0; at + sizeof(Elf64_Sym) <= section.sh_size; at += sizeof(Elf64_Sym)) {
            Elf64_Sym symbol;
            memcpy(&symbol, image.data() + section.sh_offset + at, sizeof symbol);
            const unsigned char binding = ELF64_ST_BIND(symbol.st_info);
            // Undefined symbols are the library's imports and local ones are not exported. Both
            // are left out, as are names pointing past the string table.
            if (SHN_UNDEF == symbol.st_shndx || STB_LOCAL == binding || symbol.st_name >= strings.sh_size) {
                continue;
            }
            const char* name = image.data() + strings.sh_offset + symbol.st_name;
            // strnlen stops at the end of the string table, so an unterminated last name cannot
            // run past it.
            names.insert(std::string(name, strnlen(name, strings.sh_size - symbol.st_name)));
        }
    }
    return names;
}

std::string canonical(const char* path)
{
    char* real = realpath(path, 0);
    std::string result = real ? real : "<none>";
    free(real);
    return result;
}

TEST(MeterLibrary, ExportsOnlyItsTwoEntryPoints)
{
    const std::set<std::string> expected = {"ZintelDemoAuCarbonViewEntryShim", zntl::ZINTEL_ENTRY_NAME};
    // Exactly these two names may be defined. Any further exported symbol, or a missing one,
    // fails.
    EXPECT_EQ(expected, defined_dynamic_symbols(plugin_path()));
}

TEST(MeterLibrary, TheHostFindsTheBundleThePlugInRegistered)
{
    // Resolving the entry point loads the library first, which is when it registers its bundle.
    ASSERT_NE(nullptr, meter_entry());
    const std::string bundle = canonical(QORV_BINARY_DIR "/plugin/ZintelDemo.component");
    // The returned path is allocated for the caller and released with free below.
    char* path = platform::copy_bundle_path(ZINTEL_BUNDLE_IDENTIFIER);
    ASSERT_NE(nullptr, path);
    EXPECT_EQ(bundle, path);
    free(path);

    // The bundle comes from a Get call and so is not released. The URL and string come from Copy
    // calls and are released.
    CFBundleRef found = CFBundleGetBundleWithIdentifier(CFSTR(ZINTEL_BUNDLE_IDENTIFIER));
    ASSERT_NE(nullptr, found);
    CFURLRef url = CFBundleCopyBundleURL(found);
    ASSERT_NE(nullptr, url);
    CFStringRef text = CFURLCopyFileSystemPath(url, kCFURLPOSIXPathStyle);
    char buffer[PATH_MAX];
    EXPECT_TRUE(CFStringGetCString(text, buffer, sizeof buffer, kCFStringEncodingUTF8));
    EXPECT_EQ(bundle, buffer);
    CFRelease(text);
    CFRelease(url);
}

}
