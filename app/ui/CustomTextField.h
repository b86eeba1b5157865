// The firmware path field: a line edit that keeps at most 1023 characters.
#pragma once

#include <QLineEdit>

namespace quenta {

class CustomTextField : public QLineEdit {
    Q_OBJECT
public:
    static constexpr int kMaxPathLength = 1023;

    explicit CustomTextField(QWidget *parent = nullptr);

    // After each change: a text of 1024 characters or more is cut to its first 1023.
    void textDidChange(const QString &text);
};

} // namespace quenta
