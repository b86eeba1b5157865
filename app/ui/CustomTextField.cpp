// The firmware path field: a line edit that keeps at most 1023 characters.
#include "ui/CustomTextField.h"

namespace quenta {

CustomTextField::CustomTextField(QWidget *parent) : QLineEdit(parent) {
    // QLineEdit's own limit would refuse a long paste outright; the field cuts it instead.
    setMaxLength(32767);
    connect(this, &QLineEdit::textChanged, this, &CustomTextField::textDidChange);
}

void CustomTextField::textDidChange(const QString &text) {
    if (text.size() > kMaxPathLength)
        setText(text.left(kMaxPathLength));
}

} // namespace quenta
