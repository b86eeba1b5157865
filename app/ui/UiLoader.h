// Loads the window layouts by name from the application's resources, with the custom controls.
#pragma once

#include <QString>
#include <QUiLoader>

class QWidget;

namespace quenta {

class UiLoader : public QUiLoader {
public:
    explicit UiLoader(QObject *parent = nullptr);

    // The layout ":/quenta/ui/<name>.ui" as a new widget owned by parent (or by the caller);
    // nullptr when the layout cannot be read.
    static QWidget *load(const QString &name, QWidget *parent = nullptr);

    // Registers the layouts, tables and images of the window (once).
    static void initResources();

    QWidget *createWidget(const QString &className, QWidget *parent = nullptr,
                          const QString &name = QString()) override;
};

// The widget called name inside root, of type T; nullptr when there is none.
template <typename T> T *outlet(QObject *root, const char *name) {
    if (!root)
        return nullptr;
    if (root->objectName() == QLatin1String(name))
        if (auto *self = qobject_cast<T *>(root))
            return self;
    return root->findChild<T *>(QLatin1String(name));
}

} // namespace quenta
