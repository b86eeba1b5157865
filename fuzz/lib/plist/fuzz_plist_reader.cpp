// Fuzz target for the XML property-list reader: any input is refused cleanly or read; what is
// read is written again, and the written document reads back to the same document. The reader
// without a tree takes a document only where libxml2's tree reads it to the same value, and
// leaving a job chunk's data encoded changes nothing but where that data is decoded.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

#include "platform/Base64.h"
#include "platform/PlistSubsetReader.h"
#include "platform/PropertyListReader.h"
#include "platform/PropertyListWriter.h"
#include "platform/ValueOps.h"

using namespace brivo::platform;

namespace {

// The same value: equal, or (a not-a-number is equal to nothing) written to the same text.
bool sameValue(const VOK_Value *a, const VOK_Value *b) {
    if (equal(a, b))
        return true;
    std::string first, second;
    return a && b && PropertyListWriter::write(a, first, nullptr) &&
           PropertyListWriter::write(b, second, nullptr) && first == second;
}

void checkSubsetAgainstTree(std::string_view input) {
    std::string treeError;
    const ValuePtr tree = PropertyListReader::readThroughTextNodes(input, &treeError);
    if (ValuePtr fast = PlistSubsetReader::read(input)) {
        if (!tree || !sameValue(fast.get(), tree.get()))
            std::abort();
    }
    std::optional<std::string_view> deferred;
    std::string error;
    const ValuePtr rest = PropertyListReader::read(input, "SendData", deferred, &error);
    if (!deferred)
        return;
    // The entry left encoded: the rest is the tree's value without it, and the text decodes to
    // the tree's data, or the tree refuses the document and the decoder refuses the text.
    const auto bytes = decodeBase64(*deferred);
    if (!rest || !asDict(rest.get()) || rest->kind() != VOK_kValueKindDictionary)
        std::abort();
    if (!bytes) {
        if (tree)
            std::abort();
        return;
    }
    if (!tree || !asDict(tree.get()))
        std::abort();
    const DataValue *data = asData(asDict(tree.get())->get("SendData"));
    if (!data || !std::ranges::equal(data->bytes(), *bytes) ||
        base64DecodedSize(*deferred) != bytes->size())
        std::abort();
    ValuePtr without = deepCopy(tree.get());
    asDict(without.get())->remove("SendData");
    if (!sameValue(without.get(), rest.get()))
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    const std::string_view input(reinterpret_cast<const char *>(data), size);
    checkSubsetAgainstTree(input);
    std::string error;
    ValuePtr v = PropertyListReader::read(input, &error);
    if (!v) {
        if (error.empty())
            std::abort(); // a refusal always says why
        return 0;
    }
    std::string first;
    if (!PropertyListWriter::write(v.get(), first, &error))
        return 0; // e.g. a character that only XML 1.1 documents can carry
    ValuePtr again = PropertyListReader::read(first, &error);
    if (!again)
        std::abort(); // our own output must always read back
    // Our own output, where it is ASCII and has no huge text, is the tree-free reader's to take.
    const bool ascii = std::all_of(first.begin(), first.end(),
                                   [](char c) { return static_cast<unsigned char>(c) < 0x80; });
    if (ascii && first.size() < (1u << 20) && !PlistSubsetReader::read(first))
        std::abort();
    std::string second;
    if (!PropertyListWriter::write(again.get(), second, &error) || second != first)
        std::abort();
    return 0;
}
