#include "mmc/800/WaitHint.h"

#include "core/mduLogic.h"
#include "platform/FlexGrid.h"
#include "sheet/frmChild.h"

#include <QLabel>

namespace tlm {

namespace {

constexpr int kTextPlaceCardsOf821 = 2384;
constexpr int kTextPlaceGrumt2 = 2385;
constexpr int kTextPlaceLanCard = 2386;
constexpr int kTextPlaceVoipCard = 2387;
constexpr int kTextPlaceCardInSlot = 2388;
constexpr int kTextNumberPorts = 2389;

int WaitTextOf(int mmc)
{
    switch (mmc) {
    case 803: return kTextPlaceCardInSlot;
    case 808: return kTextPlaceGrumt2;
    case 821: return kTextPlaceCardsOf821;
    case 831:
    case 836: return kTextPlaceLanCard;
    case 8311: return kTextPlaceVoipCard;
    case 822:
    case 840:
    case 846:
    case 849: return kTextNumberPorts;
    default: return 0;
    }
}

QString HintText(int text)
{
    return QLatin1Char(' ') + GetLangText(text) + QLatin1Char(' ');
}

}  // namespace

void ShowWhatToSetFirst800(frmChild& sheet, int mmc)
{
    const int text = WaitTextOf(mmc);
    if (text == 0 || !sheet.grdForm || !sheet.lblInfo)
        return;
    const FlexGrid& grid = *sheet.grdForm;
    // 836 lists its cards as columns, the others as rows.
    const bool empty = mmc == 836 ? grid.Cols() == grid.FixedCols() : grid.Rows() == grid.FixedRows();
    if (!empty) {
        // Another hint of the sheet (the address hint of 836, 840 and 8311) stays.
        if (sheet.lblInfo->text() == HintText(text))
            sheet.lblInfo->hide();
        return;
    }
    sheet.lblInfo->setText(HintText(text));
    sheet.lblInfo->adjustSize();
    sheet.lblInfo->show();
}

}  // namespace tlm
