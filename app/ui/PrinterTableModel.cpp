// The printer list's table model: a thin layer that asks the main controller for every value.
#include "ui/PrinterTableModel.h"

#include "ui/MainController.h"

namespace quenta {

// Answers the view's questions about size, cells and headers by asking the main controller each
// time, and stores no rows itself. Because the model is not told when the controller's rows
// change, reloadData has to be called to make the view read them again. sort only passes the
// request on and emits no signal.
PrinterTableModel::PrinterTableModel(MainController &controller, QObject *parent)
    : QAbstractTableModel(parent), controller_(controller) {}

int PrinterTableModel::rowCount(const QModelIndex &parent) const {
    // Only the invisible root has rows; 0 under a valid index keeps the table flat.
    return parent.isValid() ? 0 : controller_.numberOfRowsInTableView();
}

int PrinterTableModel::columnCount(const QModelIndex &parent) const {
    return parent.isValid() ? 0 : int(MainController::columns().size());
}

QVariant PrinterTableModel::data(const QModelIndex &index, int role) const {
    if (!index.isValid())
        return {};
    const QString identifier = MainController::columns().at(index.column()).identifier;
    const bool isIcon = identifier == QLatin1String("icon");
    // The icon column answers only the decoration role, and the other columns only display and
    // tooltip, so an icon value is never offered as text.
    if (role == Qt::DecorationRole && isIcon)
        return controller_.tableViewObjectValue(identifier, index.row());
    if ((role == Qt::DisplayRole || role == Qt::ToolTipRole) && !isIcon)
        return controller_.tableViewObjectValue(identifier, index.row());
    return {};
}

QVariant PrinterTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 ||
        section >= int(MainController::columns().size()))
        return QAbstractTableModel::headerData(section, orientation, role);
    return controller_.columnHeader(section);
}

void PrinterTableModel::sort(int column, Qt::SortOrder order) {
    if (column < 0 || column >= int(MainController::columns().size()))
        return;
    controller_.sortByColumn(column, order == Qt::AscendingOrder);
}

void PrinterTableModel::reloadData() {
    // A full reset invalidates indexes that the view still holds, and its selection goes with
    // them.
    beginResetModel();
    endResetModel();
}

} // namespace quenta
