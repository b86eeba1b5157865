// Converts between property-list files and the library's values, for the plistlib check:
//   plist_roundtrip IN OUT     reads IN with our reader and writes it to OUT with our writer
//   plist_roundtrip --sample OUT   writes a fixed sample built through the value API
// Exits 0 on success, 1 with a message on standard error otherwise.
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>

#include "VOK_Value.h"

namespace {

// Turns a property-list file, or a built-in sample, into a value and writes that value out as an
// XML property list, using the C API throughout. Control runs straight through main: obtain the
// value, serialize it to a data value, then pass the bytes to the output file. Each step owns what
// it created and releases it before returning, and a failing step prints its message and ends the
// program.
bool writeData(VOK_ValueRef data, const char *path) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char *>(VOK_ValDataGetBytes(data)),
              static_cast<std::streamsize>(VOK_ValDataGetLength(data)));
    return static_cast<bool>(out);
}

// Takes over the caller's reference: the dictionary keeps its own, so the one passed in is
// released here. A freshly created value can thus be given directly, but must not be released
// again afterwards.
void put(VOK_ValueRef dict, const char *key, VOK_ValueRef v) {
    VOK_ValDictSet(dict, key, v);
    VOK_ValRelease(v);
}

VOK_ValueRef sample() {
    VOK_ValueRef root = VOK_ValDictCreate();
    unsigned char bytes[300];
    // The cast keeps the low eight bits, so i = 37 gives 259 - 256 = 3. Because 7 is odd, the
    // first 256 entries contain each byte value once.
    for (int i = 0; i < 300; ++i)
        bytes[i] = static_cast<unsigned char>(i * 7);
    put(root, "data", VOK_ValDataCreate(bytes, sizeof bytes));
    put(root, "empty data", VOK_ValDataCreate(nullptr, 0));
    put(root, "japanese", VOK_ValStringCreate("\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E"));
    put(root, "markup", VOK_ValStringCreate("a < b & c > d \"q\" 'a'"));
    put(root, "\xC3\xA9t\xC3\xA9", VOK_ValStringCreate("caf\xC3\xA9 \xF0\x9F\x96\xA8"));
    // Carriage returns survive an XML parser only when they are escaped, so this entry tests the
    // writer as much as the reader.
    put(root, "line ends", VOK_ValStringCreate("a\r\nb\rc\n\td"));
    // Written as a subtraction because 2147483648 does not fit in a 32-bit int before the minus
    // sign is applied.
    put(root, "int32", VOK_ValNumberCreateSInt32(-2147483647 - 1));
    // This is 2^53 + 1, the first positive integer a double cannot hold; a detour through floating
    // point would turn it into 9007199254740992.
    put(root, "int64", VOK_ValNumberCreateSInt64(9007199254740993LL));
    put(root, "real", VOK_ValNumberCreateDouble(0.1));
    put(root, "yes", VOK_ValBooleanCreate(1));
    put(root, "no", VOK_ValBooleanCreate(0));
    put(root, "date", VOK_ValDateCreate(599529600.0)); // 2020-01-01T00:00:00Z
    VOK_ValueRef inner = VOK_ValDictCreate();
    VOK_ValueRef deeper = VOK_ValDictCreate();
    put(deeper, "leaf", VOK_ValStringCreate("bottom"));
    put(inner, "deeper", deeper);
    VOK_ValueRef list = VOK_ValArrayCreate();
    VOK_ValueRef one = VOK_ValNumberCreateSInt32(1);
    VOK_ValueRef empty = VOK_ValDictCreate();
    // Appending, unlike put, leaves the caller's reference in place, so both items are released by
    // hand below.
    VOK_ValArrayAppend(list, one);
    VOK_ValArrayAppend(list, empty);
    VOK_ValRelease(one);
    VOK_ValRelease(empty);
    put(inner, "list", list);
    // Comes after inner is complete, because put gives up the local reference to it.
    put(root, "nested", inner);
    return root;
}

} // namespace

int main(int argc, char **argv) {
    // Both forms take two arguments, which with the program name makes 3. Any other count ends
    // with status 2, apart from the 1 used for failed work.
    if (argc != 3) {
        std::fprintf(stderr, "usage: plist_roundtrip IN OUT | --sample OUT\n");
        return 2;
    }
    VOK_ValueRef value = nullptr;
    if (std::strcmp(argv[1], "--sample") == 0) {
        value = sample();
    } else {
        std::ifstream in(argv[1], std::ios::binary);
        // The extra parentheses around the first argument keep the line from being parsed as a
        // function declaration.
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        // Stream-buffer iterators do not set the stream's own state flags, so what this catches is
        // a file that could not be opened.
        if (!in && !in.eof()) {
            std::fprintf(stderr, "cannot read %s\n", argv[1]);
            return 1;
        }
        VOK_ValueRef data = VOK_ValDataCreate(text.data(), static_cast<int64_t>(text.size()));
        VOK_ValueRef error = nullptr;
        value = VOK_PropertyListCreateWithData(
            nullptr, data, VOK_kPropertyListMutableContainersAndLeaves, nullptr, &error);
        VOK_ValRelease(data);
        if (!value) {
            std::fprintf(stderr, "read failed: %s\n",
                         error ? VOK_ValStringGetUTF8(error) : "(no message)");
            VOK_ValRelease(error);
            return 1;
        }
    }
    VOK_ValueRef error = nullptr;
    VOK_ValueRef xml =
        VOK_PropertyListCreateData(nullptr, value, VOK_kPropertyListXMLFormat_v1_0, 0, &error);
    // The serialized data is a value of its own, so the source can go before the result is even
    // checked, which covers both outcomes with one release.
    VOK_ValRelease(value);
    if (!xml) {
        std::fprintf(stderr, "write failed: %s\n",
                     error ? VOK_ValStringGetUTF8(error) : "(no message)");
        VOK_ValRelease(error);
        return 1;
    }
    // The result is stored first so that the data is released whether or not writing worked.
    bool ok = writeData(xml, argv[2]);
    VOK_ValRelease(xml);
    if (!ok) {
        std::fprintf(stderr, "cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}
