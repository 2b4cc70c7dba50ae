#pragma once
// frmData: one MMC table of two databases side by side, the customer file (gDbPath) on the
// left and the work database on the right, every data cell marked as same (white),
// modified (light blue) or added (light red: nothing corresponds to it on the other side).
// Per side, two search options and four arrows move the current cell to the next marked
// cell. The window only reads: nothing in it writes to a database.
//
// A cell that holds a secret (SecretColumns.h: by table and field, or by column name) shows
// the mark; the values themselves are compared, out of sight.
//
// The verification result list opens it with ShowTableCompare; the list's window stays
// disabled while the comparison is open and is enabled again when it closes.

#include <QHash>
#include <QPointer>
#include <QString>
#include <QVector>
#include <QWidget>

#include <cstdint>

class QCheckBox;
class QGroupBox;
class QLineEdit;
class QToolButton;

namespace tlm {

class FlexGrid;
class FlexGridView;

// The MMC whose table the comparison window shows.
inline std::int16_t gDataMmc = 0;

// Opens the comparison of the table of MMC mmc: sets gDataMmc, disables opener (may be
// null), closes an earlier comparison window and shows a fresh one, modeless. Closing the
// window enables opener again. Returns the window (deleted on close).
class frmData;
frmData* ShowTableCompare(std::int16_t mmc, QWidget* opener);

class frmData : public QWidget {
    Q_OBJECT
public:
    // Cell states of CellStates.
    static constexpr std::uint8_t kAdded = 0;
    static constexpr std::uint8_t kSame = 1;
    static constexpr std::uint8_t kModified = 2;

    // One column of a grid and its counterpart in the other grid (0 = none).
    struct ColumnPair {
        QString name;
        std::int32_t column = 0;
        std::int32_t other_column = 0;
    };

    // Loads both tables of gDataMmc and marks them (the Load of the window).
    explicit frmData(QWidget* parent = nullptr);
    ~frmData() override;

    // The window the comparison was opened from, enabled again when this one closes.
    void SetOpener(QWidget* opener);

    // Fills gridData(index) from the database of that side; 0 on success, else the
    // database error number that stopped it (3078: no such table).
    std::int32_t LoadTableGrid(std::uint8_t index);
    bool IsKeyColumn(const QString& name) const;
    std::int32_t FindColumnByName(const QString& name, std::uint8_t index) const;
    void MarkDifferences();

    // The arrows of side index: search the grid of that side for the next marked cell.
    void SearchDown(int index);
    void SearchUp(int index);
    void SearchLeft(int index);
    void SearchRight(int index);

    FlexGrid* Grid(int index) const;
    FlexGridView* GridView(int index) const;
    QCheckBox* AddedOption(int index) const;
    QCheckBox* ModifiedOption(int index) const;
    const QVector<std::uint8_t>& CellStates(int index) const;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    enum class Arrow { Down, Up, Right, Left };
    void Search(int index, Arrow arrow);
    void Pass(int from, int to);
    void LayoutControls();
    // The value of a data cell as compared: the stored secret of a marked cell, else the
    // cell's text.
    QString CellValue(int index, int row, int col) const;

    FlexGrid* m_grid[2] = {};
    FlexGridView* m_view[2] = {};
    QLineEdit* m_fileName[2] = {};
    QToolButton* m_up[2] = {};
    QToolButton* m_down[2] = {};
    QToolButton* m_left[2] = {};
    QToolButton* m_right[2] = {};
    QGroupBox* m_search[2] = {};
    QCheckBox* m_add[2] = {};
    QCheckBox* m_modify[2] = {};
    QWidget* m_red[2] = {};
    QWidget* m_blue[2] = {};
    QVector<ColumnPair> m_keys[2];
    QVector<ColumnPair> m_others[2];
    QVector<std::uint8_t> m_states[2];
    // Per side, the stored values behind the marks of secret cells, by row << 32 | column.
    QHash<quint64, QString> m_secrets[2];
    QPointer<QWidget> m_opener;
    bool m_centred = false;
};

}  // namespace tlm
