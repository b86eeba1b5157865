// Fuzz target for the XML property-list reader: any input is refused cleanly or read; what is
// read is written again, and the written document reads back to the same document.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/PropertyListReader.h"
#include "platform/PropertyListWriter.h"

using namespace brivo::platform;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    std::string error;
    ValuePtr v = PropertyListReader::read(
        std::string_view(reinterpret_cast<const char *>(data), size), &error);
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
    std::string second;
    if (!PropertyListWriter::write(again.get(), second, &error) || second != first)
        std::abort();
    return 0;
}
