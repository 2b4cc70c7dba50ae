#pragma once
// frmSelect: narrows the print preview to chosen rows (or, for some MMCs, columns) of its
// copy of the sheet. Each row or column is named by the text of its key cell; the user
// moves key texts from the left list to the right one, and OK hides every other row or
// column of the copy and rebuilds the preview. The sheet itself is never changed. Modal
// over the preview; registered in its dialog slot while open.

#include <QDialog>
#include <QString>
#include <QVector>

#include <cstdint>

class QListWidget;
class QPushButton;

namespace tlm {

class FlexGrid;
class frmPrint;

// MMCs whose print range is chosen by columns.
bool SelectsColumns(int mmc);
// The key column (row-wise MMCs) or key row (column-wise MMCs) that names each row or
// column: 0 or 1.
int RangeKeyIndex(int mmc);
// The key texts of the copy, one per non-fixed row (or column), hidden ones, empty and
// repeated texts included, trimmed.
QStringList RangeKeyTexts(const FlexGrid& grid, int mmc);
// Hides every non-fixed row (column) of the copy, then shows at 300 twips high (1400 wide)
// those whose key text is one of the chosen, exactly.
void ApplyRange(FlexGrid& grid, int mmc, const QStringList& chosen);

struct RangeItem {
    QString text;
    std::uint8_t chosen = 0;
};

class frmSelect : public QDialog {
public:
    frmSelect(frmPrint& preview, QWidget* parent = nullptr);
    ~frmSelect() override;

    // The buttons.
    void AddAll();
    void Add();
    void DeleteAll();
    void Delete();
    void Ok();

    const QVector<RangeItem>& Items() const { return m_items; }

    QListWidget* lstInput = nullptr;
    QListWidget* lstOutput = nullptr;
    QPushButton* cmdButton[6] = {};

protected:
    void done(int result) override;

private:
    void Refill(QListWidget* list, std::uint8_t chosen);

    frmPrint& m_preview;
    std::int16_t m_mmc = 0;
    QVector<RangeItem> m_items;
};

}  // namespace tlm
