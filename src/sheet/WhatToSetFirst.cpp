#include "sheet/WhatToSetFirst.h"

#include "core/mduDefine.h"
#include "core/mduLogic.h"
#include "sheet/frmChild.h"

#include <QLabel>

namespace tlm {

namespace {

QString HintText(int text)
{
    return QLatin1Char(' ') + GetLangText(text) + QLatin1Char(' ');
}

// Whether the file has a card placed in any slot: until it has, no port has a device.
bool AnyCardPlaced()
{
    const QVariant found =
        gCustomerDb.Scalar(QStringLiteral("SELECT 1 FROM \"999\" WHERE card_id >= 0 AND card_id < 255 LIMIT 1"));
    return found.isValid() && !found.isNull();
}

constexpr int kTextPlaceCards = 2425;  // place the cards in MMC 999 first

}  // namespace

int WhatToSetFirstText(int mmc)
{
    switch (mmc) {
    case 117: return 2252;   // Assignment in MMC 611
    case 118: return 2253;   // Assignment in MMC 612
    case 125: return 2254;   // a station list in MMC 303
    case 222: return 2255;   // a station type in MMC 221
    case 324: return 2256;   // an SLX16 card in MMC 999
    case 431: return 2257;   // a GRUMT2 or GRUMT3 card in MMC 999
    case 218: return 2258;   // a DLI8 card in MMC 999
    case 425: return 2420;   // a DTI24 card in MMC 999, its ports numbered in MMC 724
    case 4251: return 2421;  // a DTI24B card in MMC 999, its ports numbered in MMC 724
    case 426:
    case 427: return 2422;   // a DTI24 or DTI24B card in MMC 999
    case 4261: return 2423;  // a DTI24 card in MMC 999
    case 429: return 2384;   // a DTI30 or GRUMT card placed in MMC 999
    case 430: return 2424;   // a DTI30 card in MMC 999, its ports numbered in MMC 724
    case 601:
    case 6011: return 2350;  // the station-group ports numbered in MMC 724
    case 603:
    case 6031: return 2351;  // the group ports numbered in MMC 724
    case 607: return 2352;   // a UCD group made in MMC 601
    case 102: return AnyCardPlaced() ? 2389 : kTextPlaceCards;  // then: number the ports in MMC 724
    case 724: return AnyCardPlaced() ? 2380 : kTextPlaceCards;  // or a handset given in MMC 844
    case 751: return 2353;   // a wireless card placed in MMC 999
    case 821: return 2384;   // a DTI30 or GRUMT card placed in MMC 999
    case 808: return 2385;   // a GRUMT2 card placed in MMC 999
    case 831:
    case 836: return 2386;   // a LAN card placed in MMC 999
    case 8311: return 2387;  // a VoIP card placed in MMC 999
    case 803: return 2388;   // a card placed in the chosen slot in MMC 999
    case 822: return 2381;   // the extra ports' devices, which only a download gives
    case 840:
    case 846:
    case 849: return 2389;   // the ports numbered in MMC 724
    default: return 0;
    }
}

bool WhatToSetFirstShown(const frmChild& sheet, int mmc)
{
    if (!sheet.lblInfo || sheet.lblInfo->isHidden())
        return false;
    const int text = WhatToSetFirstText(mmc);
    return text != 0 && sheet.lblInfo->text() == HintText(text);
}

void ShowWhatToSetFirst(frmChild& sheet, int mmc, bool empty)
{
    const int text = WhatToSetFirstText(mmc);
    if (text == 0 || !sheet.lblInfo)
        return;
    if (!empty) {
        if (sheet.lblInfo->text() == HintText(text))
            sheet.lblInfo->hide();
        return;
    }
    sheet.lblInfo->setText(HintText(text));
    sheet.lblInfo->adjustSize();
    sheet.lblInfo->show();
}

}  // namespace tlm
