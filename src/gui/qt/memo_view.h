#pragma once
// A memo (the monitor) as a list of its lines: the view lays out only the rows it shows
// and reads each from the memo, so a monitor of 100,000 lines costs little memory, and
// appending a line or dropping the oldest in a batch costs little time.
#include "platform/controls.h"

#include <QAbstractListModel>
#include <QListView>

namespace qorva::gui {

class MemoLines : public QAbstractListModel {
  public:
    MemoLines(const TMemo& memo, QObject* parent);
    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    // Follows one change of the memo's lines, told after it happened.
    void follow(ControlProperty property);

  private:
    const TMemo& memo_;
    int rows_; // the rows the views know of, which the memo has already changed
};

class MemoView : public QListView {
  public:
    MemoView(const TMemo& memo, QWidget* parent);
    // Follows a change of the lines; the view scrolls along when it was at the end.
    void follow(ControlProperty property);

  private:
    MemoLines lines_;
    bool scrollPending_ = false;
};

} // namespace qorva::gui
