// The printer list's table model: a thin layer that asks the main controller for every value.
#pragma once

#include <QAbstractTableModel>

namespace quenta {

class MainController;

class PrinterTableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit PrinterTableModel(MainController &controller, QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    void sort(int column, Qt::SortOrder order) override;
    // Tells the view that every row may have changed.
    void reloadData();

private:
    MainController &controller_;
};

} // namespace quenta
