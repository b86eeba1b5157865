// Loads the window layouts by name from the application's resources, with the custom controls.
#include "ui/UiLoader.h"

#include <QFile>
#include <QWidget>

#include "ui/CustomTableView.h"
#include "ui/CustomTextField.h"
#include "ui/CustomView.h"

#include <mutex>

#include "platform/LocalizedStrings.h"

// Stays at global scope because Q_INIT_RESOURCE declares the resource's init function where it is
// expanded; inside namespace quenta that name would not link.
static void initUiResources() {
    Q_INIT_RESOURCE(quenta_ui_resources);
    Q_INIT_RESOURCE(quenta_ui_translations);
}

namespace quenta {

void UiLoader::initResources() {
    static std::once_flag once;
    // The resources are registered before the tables are reloaded, and later or concurrent callers
    // wait until both steps are done.
    std::call_once(once, [] {
        initUiResources();
        LocalizedStrings::reloadResourceTables();
    });
}

UiLoader::UiLoader(QObject *parent) : QUiLoader(parent) {
    initResources();
}

QWidget *UiLoader::load(const QString &name, QWidget *parent) {
    UiLoader loader;
    QFile file(QStringLiteral(":/quenta/ui/%1.ui").arg(name));
    if (!file.open(QIODevice::ReadOnly)) {
        qWarning("QuentaTool: the layout %s is missing", qPrintable(name));
        return nullptr;
    }
    // The static load hides the inherited one, hence the qualified call. The base builds each
    // widget through the virtual createWidget, so the custom classes are made below.
    QWidget *widget = loader.QUiLoader::load(&file, parent);
    if (!widget)
        qWarning("QuentaTool: the layout %s cannot be read: %s", qPrintable(name),
                 qPrintable(loader.errorString()));
    return widget;
}

QWidget *UiLoader::createWidget(const QString &className, QWidget *parent, const QString &name) {
    QWidget *widget = nullptr;
    if (className == QLatin1String("CustomTableView"))
        widget = new CustomTableView(parent);
    else if (className == QLatin1String("CustomTextField"))
        widget = new CustomTextField(parent);
    else if (className == QLatin1String("CustomView"))
        widget = new CustomView(parent);
    else
        return QUiLoader::createWidget(className, parent, name);
    // outlet() finds widgets by object name. The base class gets the name passed in; the custom
    // controls need it set here.
    widget->setObjectName(name);
    return widget;
}

} // namespace quenta
