#pragma once
// frmCellSelection: the value pop-up list of the cell rules. When a typed value is not
// one of the allowed values, a rule offers them in this small modal list; the user picks
// one (double-click, Enter or Space) or leaves the list (Escape or another key that types
// no character, or the window losing the focus). A character typed moves to the first entry
// that starts with it, as lists do. The pick arrives in gCellSelection ("" = nothing picked).
//
// The caller's protocol: load the window, fill lstCellItem, place it with
// PlaceCellSelection, set gCellSelection to "", show it modal (exec returns as soon as
// the window hides), read gCellSelection, unload the window. AskCellSelection does all
// of it in one call.

#include <QDialog>
#include <QElapsedTimer>
#include <QString>
#include <QStringList>

class QListWidget;
class QListWidgetItem;

namespace tlm {

class frmCellSelection : public QDialog {
    Q_OBJECT
public:
    // Load: the caption is language text 160; the list is empty.
    explicit frmCellSelection(QWidget* parent = nullptr);
    ~frmCellSelection() override;

    // The entries, in the order the caller added them.
    QListWidget* lstCellItem = nullptr;

    // Double-click on an entry: picks it.
    void lstCellItem_DblClick();
    // A character typed while the window or its list has the focus, before the list sees
    // it. Returns true when the window took the key (the list must not see it).
    bool Form_KeyPress(int keyAscii);
    // The window lost the focus: hides without picking.
    void Form_Deactivate();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    bool event(QEvent* event) override;

private:
    // gCellSelection = text of the current entry (else of the selected one; "" when there
    // is neither); hide.
    void PickSelected();
    // Type-ahead: characters typed in quick succession spell the start of an entry, and the
    // first entry that starts so becomes the current one; the same character again steps on
    // to the next entry that starts with it. An entry found nowhere leaves the list as it is.
    void TypeAhead(const QString& typed);

    QString m_typed;
    QElapsedTimer m_typedAt;
};

// Moves the window to the place of the value pop-up: just below the current cell of the
// sheet in front (above it when the screen has no room below). Without a sheet showing its
// current cell: its left edge 100 twips right of the main window's tree pane, its top 1500
// twips below the pane's top; without a main window it is centred on the screen.
void PlaceCellSelection(frmCellSelection* form);

// Offers the entries in the value pop-up list and returns the entry picked, "" when the
// user left the list without a pick (also for an empty list of entries). Sets
// gCellSelection to the same value.
QString AskCellSelection(const QStringList& entries);

}  // namespace tlm
