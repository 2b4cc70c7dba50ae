#pragma once
// frmCompare: before an upload, the cards of every cabinet and slot (table 999) and the
// device of every port (table 9991) of the linked system (the work database) against those
// of the customer file about to be uploaded. Cards are matched by cabinet and slot, ports
// by port number; a slot or port that holds a card or device on one side and has no row on
// the other is listed too. OK goes on to the item selection, Close gives the upload up.
//
// When nothing differs the window doesn't stay: ShowCompareDialog goes straight on to the
// item selection. When the card or port data of either side is missing, the window says so
// and asks: OK uploads without the comparison, Close gives up. The window only reads.

#include "platform/Database.h"

#include <QDialog>
#include <QHash>
#include <QString>

#include <array>
#include <cstdint>
#include <functional>

class QLabel;
class QPushButton;
class QTableWidget;

namespace tlm {

class frmCompare : public QDialog {
    Q_OBJECT
public:
    // The Load of the window: opens both databases, lays out the grids and compares.
    explicit frmCompare(QWidget* parent = nullptr);
    ~frmCompare() override;

    // Fixed rows of both grids (two header rows).
    static constexpr int kFixedRows = 2;

    QTableWidget* grdCard = nullptr;
    QTableWidget* grdPort = nullptr;
    std::array<QLabel*, 4> Label1{};
    QLabel* Image1 = nullptr;
    std::array<QPushButton*, 2> cmdButton{};

    // True when either grid lists a card or a port.
    bool HasDifferences() const;
    // True when the card or port table of either side is empty or couldn't be read.
    bool DataMissing() const { return m_dataMissing; }

    // 0 OK: on to the item selection. 1 Close: the upload is given up (transfer mode 0,
    // the work database current again). Both close the window first.
    void cmdButton_Click(int index);

    // Escape: as Close. (Ending the link closes the window through done() instead, which
    // gives nothing up.)
    void reject() override;

private:
    void LayOutGrid(QTableWidget* grid, int headerId, int sidesId, const std::array<int, 3>& widthsTwips);
    void CompareCardTables(Database& system, Database& file);
    void ComparePortTables(Database& system, Database& file);
    void AddRow(QTableWidget* grid, const QString& place, const QString& system, const QString& file);
    QString CardName(const QVariant& cardId) const;
    QString DeviceName(const QVariant& device) const;
    void LoadNames();

    bool m_dataMissing = false;
    bool m_answered = false;
    QHash<qint64, QString> m_cardNames;
    QHash<qint64, QString> m_deviceNames;
};

// When set, the window hands the step to the item selection to this hook instead of
// showing the selection. Tests set it and clear it afterwards.
inline std::function<void(QWidget* parent)> gCompareSelectItemHook;

}  // namespace tlm
