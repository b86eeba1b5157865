// Checks that every text key the application looks up has a text in English and in Japanese.
#include <QDirIterator>
#include <QFile>
#include <QMenu>
#include <QMenuBar>
#include <QRegularExpression>
#include <QSet>
#include <QTest>

#include <memory>

#include "manager/FlowTexts.h"
#include "platform/LocalizedStrings.h"
#include "ui/PanelSupport.h"
#include "ui/UiLoader.h"

using namespace quenta;

class StringTablesTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Qt Test runs this once before the data rows. If a check in it fails, the test functions are
    // not run, so they never work on a half-filled key set.
    void initTestCase();
    void everyKeyHasATextInEveryLanguage_data();
    void everyKeyHasATextInEveryLanguage();

private:
    // Filled once by initTestCase and then only read, by every language row. As a set it holds a
    // key once, however many sources or menus name it.
    QSet<QString> keys_;
};

void StringTablesTest::initTestCase() {
    // The three string tables (platform, shared flows, window) are all registered.
    FlowTexts::text(QStringLiteral("WID143"));
    UiLoader::initResources();
    LocalizedStrings::reloadResourceTables();

    // Keys named in the application's sources and layouts.
    static const QRegularExpression literal(QStringLiteral("\"(WID\\d{3}|WIDM\\d+M)\""));
    QDirIterator files(QStringLiteral(QUENTA_APP_SOURCE_DIR), {"*.cpp", "*.h", "*.ui"}, QDir::Files,
                       QDirIterator::Subdirectories);
    int scanned = 0;
    while (files.hasNext()) {
        QFile file(files.next());
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QString source = QString::fromUtf8(file.readAll());
        // The pattern includes the quotes and capture 1 drops them, so "WID143" in a source adds
        // WID143. A key assembled at run time does not match, which is why the menu keys are
        // collected separately below.
        for (auto match = literal.globalMatch(source); match.hasNext();)
            keys_.insert(match.next().captured(1));
        ++scanned;
    }
    // With a wrong directory the loop would simply find no files, and an empty key set would let
    // every language row pass.
    QVERIFY2(scanned > 50, "the application's sources were not found");

    // Menu titles are looked up by the tag of every menu and item of the main window's layout.
    std::unique_ptr<QWidget> window(UiLoader::load(QStringLiteral("MainWindow")));
    QVERIFY(window);
    auto *bar = window->findChild<QMenuBar *>(QStringLiteral("oMainMenu"));
    QVERIFY(bar);
    int tags = 0;
    for (QAction *top : bar->actions()) {
        QMenu *submenu = top->menu();
        QVERIFY(submenu);
        const int topTag = PanelSupport::tagOf(submenu);
        // Top-level menus tagged 0 or 100 add no key; a tag of 12 adds WIDM12M. For the items
        // below, only 0 is skipped.
        if (topTag != 100 && topTag != 0) {
            keys_.insert(QStringLiteral("WIDM%1M").arg(topTag));
            ++tags;
        }
        for (QAction *item : submenu->actions())
            if (const int tag = PanelSupport::tagOf(item)) {
                keys_.insert(QStringLiteral("WIDM%1M").arg(tag));
                ++tags;
            }
    }
    // Counts every tag met, repeats included, whereas keys_ counts distinct keys.
    QVERIFY2(tags >= 10, "the menus carry fewer tags than the window uses");
    QVERIFY2(keys_.size() > 80, "fewer keys were found than the application uses");
}

void StringTablesTest::everyKeyHasATextInEveryLanguage_data() {
    QTest::addColumn<QString>("language");
    QTest::newRow("English") << QStringLiteral("en");
    QTest::newRow("Japanese") << QStringLiteral("ja");
    QTest::newRow("French") << QStringLiteral("fr");
    QTest::newRow("German") << QStringLiteral("de");
}

void StringTablesTest::everyKeyHasATextInEveryLanguage() {
    QFETCH(QString, language);
    // Gathers all the gaps before failing, so one run reports the full list for a language.
    QStringList missing;
    for (const QString &key : std::as_const(keys_))
        if (LocalizedStrings::stringInLanguage(key, language).trimmed().isEmpty())
            missing << key;
    // QSet iterates in no defined order; sorting keeps the failure message stable between runs.
    missing.sort();
    QVERIFY2(missing.isEmpty(), qPrintable(missing.join(QLatin1Char(' '))));
}

QTEST_MAIN(StringTablesTest)
#include "StringTablesTest.moc"
