// Reading and arranging a catalog of 10,000 items (read, convert, newest per model), and the
// parse alone for reference: the same streamed parse, with a handler that keeps nothing. With
// --write-catalog=PATH it only writes the catalog it measures; with --read-catalog=PATH it only
// reads and arranges that file once, so that the whole process can be timed against another whole
// process.
#include "firmware/FirmAnalyzer.h"
#include "firmware/FirmwareXMLReader.h"
#include "firmware/PrinterXML.h"

#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <string>

namespace {

constexpr int ItemCount = 10000;

// 10,000 items for 2,500 models, four versions each in mixed order, with every element.
std::string makeCatalog() {
    std::string xml =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<update_info version=\"1.0\" "
        "release_note=\"https://downloads.velmora.example/rn/firm_releaseinfo.xml\">\n";
    // One item takes roughly 230 characters, so snprintf does not cut it short.
    char buffer[512];
    for (int i = 0; i < ItemCount; ++i) {
        // Items 7, 2507, 5007 and 7507 all belong to QV-0007, which is why the checks below expect
        // 2,500 entries after arranging 10,000 items.
        const int model = i % 2500;
        const int version = (i * 7) % 4 + 1;
        std::snprintf(buffer, sizeof buffer,
                      "  <update_data_item>\n"
                      "    <model>QV-%04d</model>\n"
                      "    <version>%02d.%02d</version>\n"
                      "    <url>https://downloads.velmora.example/fw/qv%04d_%02d.jdl</url>\n"
                      "    <size>%d</size>\n"
                      "    <filename>qv%04d_%02d.jdl</filename>\n"
                      "  </update_data_item>\n",
                      model, version, i % 100, model, version, 10000000 + i, model, version);
        xml += buffer;
    }
    xml += "</update_info>\n";
    return xml;
}

// A write shorter than the whole text counts as a failure, so a partly written catalog is not
// reported as good.
bool writeCatalog(const QString &path) {
    const std::string xml = makeCatalog();
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
           file.write(xml.data(), qint64(xml.size())) == qint64(xml.size());
}

class Catalog {
public:
    Catalog() : path_(dir_.filePath("mxml_quenta.xml")) { ok_ = writeCatalog(path_); }
    const QString &path() const { return path_; }
    bool ok() const { return ok_; }

private:
    // Must be declared before path_, whose initializer uses it. QTemporaryDir deletes the folder
    // when destroyed, so the path is valid only as long as this object lives.
    QTemporaryDir dir_;
    QString path_;
    bool ok_ = false;
};

// Built on first use and shared by both benchmarks. The two command-line modes in main return
// without calling it, so they do not pay for a temporary catalog.
const Catalog &catalog() {
    static const Catalog instance;
    return instance;
}

void BM_ReadAndArrangeCatalog(benchmark::State &state) {
    if (!catalog().ok()) {
        state.SkipWithError("cannot write the catalog");
        return;
    }
    for (auto _ : state) {
        // A new analyzer per iteration keeps results from piling up; its construction and
        // destruction are part of the measured time.
        quenta::FirmAnalyzer analyzer;
        const int code = analyzer.changeFirmDictFromPrinterXML(catalog().path());
        // Checking the count as well as the code stops a run that arranged the wrong data from
        // being reported as a timing.
        if (code != 0 || analyzer.AllFirmDataArray().size() != 2500) {
            state.SkipWithError("the catalog did not read as expected");
            return;
        }
        benchmark::DoNotOptimize(analyzer);
    }
    // Counts catalog items rather than files, so the reported rate is items per second.
    state.SetItemsProcessed(state.iterations() * ItemCount);
}
BENCHMARK(BM_ReadAndArrangeCatalog)->Unit(benchmark::kMillisecond)->UseRealTime();

// Counts the elements and keeps nothing else.
class CountingHandler final : public quenta::FirmwareXMLReader::Handler {
public:
    int elements = 0;
    void startDocument() override { elements = 0; }
    void startElement(const char *, bool, const quenta::FirmwareXMLReader::Attributes &) override {
        ++elements;
    }
    void endElement() override {}
    void characters(const char *, int) override {}
    void comment() override {}
    void processingInstruction() override {}
};

void BM_ParseCatalogOnly(benchmark::State &state) {
    QFile file(catalog().path());
    if (!file.open(QIODevice::ReadOnly)) {
        state.SkipWithError("cannot read the catalog");
        return;
    }
    const QByteArray bytes = file.readAll();
    for (auto _ : state) {
        CountingHandler handler;
        if (!quenta::FirmwareXMLReader::read(bytes, handler).isEmpty() ||
            handler.elements != 1 + 6 * ItemCount) {
            state.SkipWithError("the catalog did not parse as expected");
            return;
        }
        benchmark::DoNotOptimize(handler.elements);
    }
}
BENCHMARK(BM_ParseCatalogOnly)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

// The first argument with a known prefix decides the run: its work is done and the process exits
// with 0 or 1 before the benchmark library starts, so timing the whole process measures little
// else.
int main(int argc, char **argv) {
    for (int i = 1; i < argc; ++i) {
        const char *writePrefix = "--write-catalog=";
        if (std::strncmp(argv[i], writePrefix, std::strlen(writePrefix)) == 0)
            return writeCatalog(QString::fromLocal8Bit(argv[i] + std::strlen(writePrefix))) ? 0 : 1;
        const char *readPrefix = "--read-catalog=";
        if (std::strncmp(argv[i], readPrefix, std::strlen(readPrefix)) == 0) {
            quenta::FirmAnalyzer analyzer;
            // The path is what follows the prefix: "--read-catalog=/tmp/a.xml" gives "/tmp/a.xml".
            const QString path = QString::fromLocal8Bit(argv[i] + std::strlen(readPrefix));
            return analyzer.changeFirmDictFromPrinterXML(path) == 0 &&
                           analyzer.AllFirmDataArray().size() == 2500
                       ? 0
                       : 1;
        }
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
