// Checks that the shared library exports every ticket, access-layer, value and print-settings
// name, and none of the library's internal C++ names.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <dlfcn.h>
#include <elf.h>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

// Checks the symbols of a built shared library from two sides. The list below feeds both tests:
// one loads the library and asks the dynamic loader for each name, the other parses the ELF file
// itself and compares its defined dynamic symbols with the list. The file parse is also what can
// reveal names that should have stayed inside, because the loader only answers for names it is
// asked about. A new public function is covered only once it is added to this list, and an
// unlisted plain C name passes unless it contains "brivo".
const char *const kExportedNames[] = {
    "CFWrapTicketCreate",
    "CFWrapTicketRelease",
    "CFWrapTicketReleaseItem",
    "CFWrapTicketCopy",
    "CFWrapTicketGetCFDictionary",
    "CFWrapTicketGetCFArray",
    "CFWrapTicketGetCFData",
    "CFWrapTicketGetCFNumber",
    "CFWrapTicketGetCFString",
    "CFWrapTicketGetBoolean",
    "CFWrapTicketGetDouble",
    "CFWrapTicketGetSInt32",
    "CFWrapTicketGetUInt32",
    "CFWrapTicketGetCString",
    "CFWrapTicketGetPMRect",
    "CFWrapTicketGetTicket",
    "CFWrapTicketSetCFDictionary",
    "CFWrapTicketSetCFArray",
    "CFWrapTicketSetCFData",
    "CFWrapTicketSetCFNumber",
    "CFWrapTicketSetCFString",
    "CFWrapTicketSetBoolean",
    "CFWrapTicketSetDouble",
    "CFWrapTicketSetSInt32",
    "CFWrapTicketSetUInt32",
    "CFWrapTicketSetSInt32Array",
    "CFWrapTicketSetUInt32Array",
    "CFWrapTicketSetPMRect",
    "CFWrapTicketSetTicket",
    "CFWrapXMLToTicket",
    "CFWrapTicketToXML",
    "CFWrapTicketWriteXMLToFile",
    "CFWrapTicketReadXMLFromFile",
    "VOK_Utl_PMTicketSetBoolean",
    "VOK_Utl_PMTicketSetCFArray",
    "VOK_Utl_PMTicketSetCFData",
    "VOK_Utl_PMTicketSetCFDictionary",
    "VOK_Utl_PMTicketSetCFNumber",
    "VOK_Utl_PMTicketSetCFString",
    "VOK_Utl_PMTicketSetDouble",
    "VOK_Utl_PMTicketSetPMRect",
    "VOK_Utl_PMTicketSetSInt32",
    "VOK_Utl_PMTicketSetSInt32Array",
    "VOK_Utl_PMTicketSetUInt32",
    "VOK_Utl_PMTicketSetUInt32Array",
    "VOK_Utl_PMTicketSetTicket",
    "VOK_Utl_PMTicketReleaseItem",
    "VOK_Utl_PMTicketRelease",
    "VOK_Utl_PMTicketGetCFArray",
    "VOK_Utl_PMTicketGetCFData",
    "VOK_Utl_PMTicketGetCFDictionary",
    "VOK_Utl_PMTicketGetCFNumber",
    "VOK_Utl_PMTicketGetCFString",
    "VOK_Utl_PMTicketGetBoolean",
    "VOK_Utl_PMTicketGetCString",
    "VOK_Utl_PMTicketGetDouble",
    "VOK_Utl_PMTicketGetPMRect",
    "VOK_Utl_PMTicketGetSInt32",
    "VOK_Utl_PMTicketGetUInt32",
    "VOK_Utl_PMTicketGetTicket",
    "VOK_Utl_PMTicketCreate",
    "VOK_Utl_PMTicketCopy",
    "VOK_Utl_PMXMLToTicket",
    "VOK_Utl_PMTicketToXML",
    "VOK_Utl_PMTicketReadXMLFromFile",
    "VOK_Utl_PMTicketWriteXMLToFile",
    "VOK_Utl_PMTicketSetCString",
    "VOK_Utl_PMTicketSetPString",
    "VOK_Utl_PMTicketSetSubTicket",
    "VOK_Utl_PMTicketMergeNoCopy",
    "VOK_Utl_PMTicketMerge",
    "VOK_Utl_GetTicketRefFromJobTicket",
    "VOK_Utl_GetTicketRefFromSession",
    "VOK_Tkt_GetBoolean",
    "VOK_Tkt_GetSInt32",
    "VOK_Tkt_GetUInt32",
    "VOK_Tkt_GetCString",
    "VOK_Tkt_GetBooleanWithSetDefault",
    "VOK_Tkt_GetSInt32WithSetDefault",
    "VOK_Tkt_GetUInt32WithSetDefault",
    "VOK_Tkt_GetCStringWithSetDefault",
    "VOK_Tkt_CUPSOptGetDouble",
    "VOK_Tkt_CUPSOptGetSInt32",
    "VOK_Tkt_CUPSOptGetBoolean",
    "VOK_Tkt_CUPSOptGetCFString",
    "VOK_Tkt_CUPSOptGetSInt32ArrayCopy",
    "VOK_CheckAndGet_CFPropertyListCreateData",
    "VOK_CheckAndGet_CFPropertyListCreateWithData",
    "VOK_CheckAndGet_PMTicketCopy",
    "VOK_CheckAndGet_PMTicketCreate",
    "VOK_CheckAndGet_PMTicketRelease",
    "VOK_CheckAndGet_PMTicketReleaseItem",
    "VOK_CheckAndGet_PMXMLToTicket",
    "VOK_CheckAndGet_PMTicketToXML",
    "VOK_CheckAndGet_PMTicketReadXMLFromFile",
    "VOK_CheckAndGet_PMTicketWriteXMLToFile",
    "VOK_CheckAndGet_PMTicketGetTicket",
    "VOK_CheckAndGet_PMTicketSetTicket",
    "VOK_CheckAndGet_PMTicketGetBoolean",
    "VOK_CheckAndGet_PMTicketGetCFArray",
    "VOK_CheckAndGet_PMTicketGetCFData",
    "VOK_CheckAndGet_PMTicketGetCFDictionary",
    "VOK_CheckAndGet_PMTicketGetCFNumber",
    "VOK_CheckAndGet_PMTicketGetCFString",
    "VOK_CheckAndGet_PMTicketGetCString",
    "VOK_CheckAndGet_PMTicketGetDouble",
    "VOK_CheckAndGet_PMTicketGetPMRect",
    "VOK_CheckAndGet_PMTicketGetSInt32",
    "VOK_CheckAndGet_PMTicketGetUInt32",
    "VOK_CheckAndGet_PMTicketSetBoolean",
    "VOK_CheckAndGet_PMTicketSetCFArray",
    "VOK_CheckAndGet_PMTicketSetCFData",
    "VOK_CheckAndGet_PMTicketSetCFDictionary",
    "VOK_CheckAndGet_PMTicketSetCFNumber",
    "VOK_CheckAndGet_PMTicketSetCFString",
    "VOK_CheckAndGet_PMTicketSetDouble",
    "VOK_CheckAndGet_PMTicketSetPMRect",
    "VOK_CheckAndGet_PMTicketSetSInt32",
    "VOK_CheckAndGet_PMTicketSetSInt32Array",
    "VOK_CheckAndGet_PMTicketSetUInt32",
    "VOK_CheckAndGet_PMTicketSetUInt32Array",
    "VOK_ValRetain",
    "VOK_ValRelease",
    "VOK_ValGetKind",
    "VOK_ValEqual",
    "VOK_ValCopyDeep",
    "VOK_ValAllocatorDefault",
    "VOK_ValStringCreate",
    "VOK_ValStringCreateWithBytes",
    "VOK_ValStringCopyUTF8",
    "VOK_ValStringGetUTF8",
    "VOK_ValNumberCreateSInt32",
    "VOK_ValNumberCreateSInt64",
    "VOK_ValNumberCreateDouble",
    "VOK_ValNumberGetSInt64",
    "VOK_ValNumberGetDouble",
    "VOK_ValNumberGetType",
    "VOK_ValBooleanCreate",
    "VOK_ValBooleanGet",
    "VOK_ValDataCreate",
    "VOK_ValDataGetBytes",
    "VOK_ValDataGetLength",
    "VOK_ValDateCreate",
    "VOK_ValDateGet",
    "VOK_ValArrayCreate",
    "VOK_ValArrayAppend",
    "VOK_ValArrayInsertAt",
    "VOK_ValArraySetAt",
    "VOK_ValArrayRemoveAt",
    "VOK_ValArrayGetCount",
    "VOK_ValArrayGetAt",
    "VOK_ValDictCreate",
    "VOK_ValDictSet",
    "VOK_ValDictGet",
    "VOK_ValDictRemove",
    "VOK_ValDictGetCount",
    "VOK_ValDictGetKeyAt",
    "VOK_ValDictGetValueAt",
    "VOK_PropertyListCreateData",
    "VOK_PropertyListCreateWithData",
    "VOK_PrintSettingsCreate",
    "VOK_PrintSettingsRetain",
    "VOK_PrintSettingsRelease",
    "VOK_PrintSettingsSetValue",
    "VOK_PrintSettingsGetValue",
    "VOK_PrintSettingsCopyValue",
    "VOK_PrintSessionCreate",
    "VOK_PrintSessionRetain",
    "VOK_PrintSessionRelease",
    "VOK_PrintSessionSetDataInSession",
    "VOK_PrintSessionGetDataFromSession",
};

// Opens the library anew for each test and closes it afterwards, so a test body can rely on
// handle_ being non-null.
class SharedLibrary : public ::testing::Test {
protected:
    void SetUp() override {
        // RTLD_NOW resolves function references during the load, so a library with an unresolved
        // one fails here and not at some later call. RTLD_LOCAL keeps its names out of the global
        // scope, so lookups have to go through handle_.
        handle_ = dlopen(BRIVO_SHARED_LIBRARY_PATH, RTLD_NOW | RTLD_LOCAL);
        // A fatal failure in SetUp makes gtest skip the test body, but TearDown still runs, which
        // is why it tests handle_ before closing.
        ASSERT_NE(handle_, nullptr) << dlerror();
    }
    void TearDown() override {
        if (handle_)
            dlclose(handle_);
    }
    void *handle_ = nullptr;
};

TEST_F(SharedLibrary, ExportsEveryPublicName) {
    // EXPECT lets the loop go on, so one run lists all the missing names. A lookup through a
    // handle also searches the libraries this one depends on, so it cannot prove where a name is
    // defined; KeepsInternalNamesHidden settles that from the file.
    for (const char *name : kExportedNames)
        EXPECT_NE(dlsym(handle_, name), nullptr) << name;
}

// Every name the library defines in its dynamic symbol table, read from the file itself.
std::vector<std::string> definedDynamicNames(const char *path) {
    std::ifstream in(path, std::ios::binary);
    std::string file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<std::string> names;
    // A file that cannot be opened reads as an empty string and leaves here too. The size test
    // comes first so that the identification bytes are in range. The empty result is turned into a
    // failure by the caller's size check.
    if (file.size() < sizeof(Elf64_Ehdr) || file.compare(0, SELFMAG, ELFMAG) != 0 ||
        file[EI_CLASS] != ELFCLASS64)
        return names;
    Elf64_Ehdr eh;
    // Copying avoids reading the structure through a pointer into a character buffer, which need
    // not be aligned for it.
    std::memcpy(&eh, file.data(), sizeof eh);
    // Copies section header i out of the file. With a table offset of 1000 and an entry size of
    // 64, header 3 starts at 1192. A header that would run past the end of the file comes back
    // zeroed, and its type then matches no symbol table.
    auto section = [&](size_t i) {
        Elf64_Shdr sh{};
        size_t at = eh.e_shoff + i * eh.e_shentsize;
        if (at + sizeof sh <= file.size())
            std::memcpy(&sh, file.data() + at, sizeof sh);
        return sh;
    };
    for (size_t i = 0; i < eh.e_shnum; ++i) {
        Elf64_Shdr sh = section(i);
        // Only the dynamic table counts: the full symbol table, if present, also lists local names
        // that the loader does not offer. The entry size must match because the loop below steps
        // by sizeof(Elf64_Sym).
        if (sh.sh_type != SHT_DYNSYM || sh.sh_entsize != sizeof(Elf64_Sym))
            continue;
        // For a symbol table, sh_link is the index of the section that holds its strings.
        Elf64_Shdr strings = section(sh.sh_link);
        // Entry 0 is the reserved null symbol. A table of 240 bytes has 10 entries of 24 bytes, so
        // j runs from 1 to 9.
        for (size_t j = 1; j < sh.sh_size / sizeof(Elf64_Sym); ++j) {
            Elf64_Sym sym;
            size_t at = sh.sh_offset + j * sizeof sym;
            if (at + sizeof sym > file.size())
                break;
            std::memcpy(&sym, file.data() + at, sizeof sym);
            unsigned bind = ELF64_ST_BIND(sym.st_info);
            // Undefined entries are imports from other libraries, and local ones cannot be linked
            // against, so neither is an export.
            if (sym.st_shndx == SHN_UNDEF || (bind != STB_GLOBAL && bind != STB_WEAK))
                continue;
            // st_name is a byte offset into the string table, and the name runs to the next zero
            // byte. c_str() guarantees a final zero even if the file ends in mid-name.
            size_t name = strings.sh_offset + sym.st_name;
            if (name < file.size())
                names.emplace_back(file.c_str() + name);
        }
    }
    return names;
}

TEST_F(SharedLibrary, KeepsInternalNamesHidden) {
    const std::vector<std::string> names = definedDynamicNames(BRIVO_SHARED_LIBRARY_PATH);
    // An empty or truncated list would let the loop over unwanted names pass without checking
    // anything, so the test stops here first.
    ASSERT_GE(names.size(), std::size(kExportedNames)) << "the symbol table was not read";
    for (const char *expected : kExportedNames)
        EXPECT_NE(std::find(names.begin(), names.end(), expected), names.end()) << expected;
    // C++ names (the library's own namespaces, the standard library's templates) stay inside;
    // the one exported class is the information window's.
    for (const std::string &name : names) {
        // In the mangled form, _ZN opens a nested name and 10 is the length of "GetingInfo". Only
        // that prefix passes: a const member function (_ZNK) or a vtable (_ZTV) of the same class
        // would fail.
        if (name.starts_with("_Z")) {
            EXPECT_TRUE(name.starts_with("_ZN10GetingInfo")) << name;
        }
        // Applies to plain C names as well, and to mangled names that mention the word anywhere,
        // for example in a parameter type.
        EXPECT_EQ(name.find("brivo"), std::string::npos) << name;
    }
}

} // namespace
