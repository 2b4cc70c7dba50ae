// frmCard: loading the slot buttons, the processor slots, and the port view of a slot.

#include "transfer/frmCard.h"

#include "core/DialogSupport.h"
#include "core/Services.h"
#include "core/mduDefine.h"
#include "core/mduLogic.h"
#include "core/mduStartUp.h"
#include "platform/FlexGrid.h"
#include "platform/FlexGridView.h"

#include <QEvent>
#include <QFont>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QPalette>
#include <QPushButton>

namespace tlm {

namespace {

// Light cyan marks a slot that holds a card; the slightly paler tone marks the processor slots.
const QColor kSlotColour{192, 255, 255};
const QColor kProcessorColour{207, 255, 255};

// Sizes of the form in twips (1440 to the inch); Px turns them into pixels when the controls are
// placed.
constexpr int kInnerWidth = 8820;
constexpr int kInnerHeight = 4575;
constexpr int kPortPanelWidth = 3555;

// Scales by the widget's horizontal dpi, for heights as well as widths: at 96 dpi the 8820 twips
// of the form become 588 pixels.
int Px(const QWidget* widget, int twips)
{
    return FlexGridView::TwipsToPixels(twips, widget->logicalDpiX());
}

// 255 and Null mean nothing there; otherwise the id.
std::optional<qint64> IdOf(const QVariant& value)
{
    const std::optional<qint64> id = NumberFromValue(value);
    if (!id || *id == 255)
        return std::nullopt;
    return id;
}

// A Null or non-numeric field matches no value, not even 0, so an incomplete row can't be taken
// for cabinet 0 or slot 0.
bool FieldIs(const Recordset& rs, const QString& name, int value)
{
    const std::optional<qint64> field = NumberFromValue(rs.Value(name));
    return field && *field == value;
}

// A separator line across a column, every 420 twips from 300.
void AddSeparators(QFrame* column)
{
    // Gives eleven lines, at 300, 720 and so on to 4500. Slot button s spans 330 + 420 * s to 705
    // + 420 * s, so each of the ten rows lies between two lines.
    for (int top = 300; top < kInnerHeight; top += 420) {
        auto* line = new QFrame(column);
        line->setFrameShape(QFrame::HLine);
        line->setFrameShadow(QFrame::Sunken);
        line->setGeometry(0, Px(column, top), column->width(), 2);
    }
}

}  // namespace

// Blocks in exec() until the window is closed; the dialog lives on the stack and is gone when this
// returns.
void ShowCardDialog(QWidget* parent)
{
    frmCard dialog(parent);
    dialog.exec();
}

// Kinds 5 to 8 and 34 to 37. The constructor sizes the window by this and ClickSlot picks the
// processor view by it, while the processor captions repeat the same ranges, so a new kind has to
// be added in both places.
bool frmCard::HasThreeCabinets(int systemKind)
{
    return (systemKind >= 5 && systemKind <= 8) || (systemKind >= 34 && systemKind <= 37);
}

// The controls come first, because everything after them writes to the buttons, labels and frames.
// The four recordsets are opened next and stay open while the window is up, since every slot click
// searches them again.
frmCard::frmCard(QWidget* parent) : QDialog(parent)
{
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint
                   | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    BuildControls();
    setWindowTitle(GetLangText(150));
    LocalizeForm(this);

    gSql = QStringLiteral("SELECT * FROM \"999\"");
    m_cardTable = gCustomerDb.OpenQuery(gSql);
    gSql = QStringLiteral("SELECT * FROM \"9991\"");
    m_portTable = gCustomerDb.OpenQuery(gSql);
    // A kind without a family has no card names: its slots show their cards as blank.
    gSql = QStringLiteral("SELECT * FROM card_define WHERE syskind = ?");
    m_cardDefine = gSheetInfoDb.OpenQuery(gSql, {CardFamilyOfSystemKind(gSystemKind)});
    gSql = QStringLiteral("SELECT * FROM device_define");
    m_deviceDefine = gSheetInfoDb.OpenQuery(gSql);

    const int kind = gSystemKind;
    const bool three = HasThreeCabinets(kind);
    // With one cabinet the port panel moves to 2250, the place of the hidden second column. It
    // then ends at 2250 + 3555 = 5805, and the window at 3555 + 2450 = 6005 twips, which leaves a
    // margin of 200.
    if (!three) {
        m_cabinets[1]->hide();
        m_cabinets[2]->hide();
        m_portPanel->move(Px(this, 2250), 0);
        setFixedSize(m_portPanel->width() + Px(this, 2450), height());
    }

    const int cabinets = three ? kCabinets : 1;
    for (int c = 0; c < cabinets; ++c) {
        for (int s = 0; s < kSlots; ++s) {
            // Ten indices per cabinet: the fourth slot of the second cabinet (c = 1, s = 3) is
            // button 13.
            QPushButton* button = m_slots[10 * c + s];
            bool found = false;
            QVariant cardId;
            if (m_cardTable.IsOpen()) {
                found = m_cardTable.FindFirst([&](const Recordset& rs) {
                    return FieldIs(rs, QStringLiteral("cabinet_no"), c) && FieldIs(rs, QStringLiteral("slot_no"), s);
                });
                if (found)
                    cardId = m_cardTable.Value(2);
            }
            // A missing row and an empty card (Null or 255) look alike: blank and not clickable. A
            // card whose id has no name also gets a blank caption, but stays coloured and
            // clickable.
            if (!found || !IdOf(cardId)) {
                button->setText(QString());
                button->setEnabled(false);
                SetButtonColour(button, QColor());
            } else {
                button->setText(CardName(cardId));
                button->setEnabled(true);
                SetButtonColour(button, kSlotColour);
            }
        }
    }

    // The processor slots are always there, whatever table 999 says.
    const auto processor = [this](int index, const QString& caption) {
        m_slots[index]->setText(caption);
        m_slots[index]->setEnabled(true);
        SetButtonColour(m_slots[index], kProcessorColour);
    };
    // Index 9 is the last slot of the first cabinet, 8 the one before it, 19 and 29 the last slots
    // of the other two. This runs after the loop above so that it overrides what table 999 gave
    // these buttons. Kinds outside all the ranges keep the table's view.
    if (kind >= 1 && kind <= 4) {
        processor(9, QStringLiteral("RWQ"));
    } else if (kind >= 30 && kind <= 33) {
        processor(9, QStringLiteral("RWQ2"));
    } else if (kind >= 5 && kind <= 8) {
        processor(8, QStringLiteral("DJX"));
        processor(9, QStringLiteral("RWQ"));
        processor(19, QStringLiteral("HZW"));
        processor(29, QStringLiteral("HZW"));
    } else if (kind >= 34 && kind <= 37) {
        processor(8, QStringLiteral("DJX2"));
        processor(9, QStringLiteral("RWQ2"));
        processor(19, QStringLiteral("HZW2"));
        processor(29, QStringLiteral("HZW2"));
    } else if (kind == 21) {
        // Here the last four slots get a fixed text and are disabled, even if table 999 lists a
        // card in them.
        for (int index : {6, 7, 8, 9}) {
            m_slots[index]->setText(GetLangText(9142));
            m_slots[index]->setEnabled(false);
            SetButtonColour(m_slots[index], QColor());
        }
    }

    // Fills the port panel for the first slot, even when its button is disabled; the recordsets
    // must be open by now.
    ClickSlot(0);
    RegisterDialog(DialogSlot::frmCard, this);
}

// After a normal close done() has already run the same clean-up, so CloseRecordsets must bear
// being called twice.
frmCard::~frmCard()
{
    CloseRecordsets();
}

// Builds all three cabinets whatever the system kind; the constructor hides the surplus ones
// afterwards. Positions are in twips, and each control belongs to its frame or to the dialog,
// which deletes it.
void frmCard::BuildControls()
{
    QFont bold = font();
    bold.setBold(true);
    const int height = Px(this, kInnerHeight);

    // Slot numbers.
    auto* numbers = new QFrame(this);
    numbers->setFrameShape(QFrame::Box);
    numbers->setGeometry(0, 0, Px(this, 735), height);
    auto* slotHeading = new QLabel(QStringLiteral("Slot"), numbers);
    slotHeading->setAlignment(Qt::AlignCenter);
    slotHeading->setGeometry(0, Px(this, 30), numbers->width(), Px(this, 255));
    SetLangTag(slotHeading, 228);
    for (int k = 0; k < kSlots; ++k) {
        auto* label = new QLabel(QString::number(k + 1), numbers);
        label->setFont(bold);
        label->setAlignment(Qt::AlignCenter);
        // Centred on the slot's button: 390 + 255 / 2 and 330 + 375 / 2 both give 517.5 twips for
        // the first row.
        label->setGeometry(0, Px(this, 390 + 420 * k), numbers->width(), Px(this, 255));
    }
    AddSeparators(numbers);
    m_cabinets[3] = numbers;

    const int lefts[kCabinets] = {750, 2250, 3750};
    const int tags[kCabinets] = {8655, 8656, 8657};
    for (int c = 0; c < kCabinets; ++c) {
        auto* column = new QFrame(this);
        column->setFrameShape(QFrame::Box);
        column->setGeometry(Px(this, lefts[c]), 0, Px(this, 1485), height);
        auto* heading = new QLabel(QStringLiteral("Cabinet %1").arg(c + 1), column);
        heading->setFont(bold);
        heading->setAlignment(Qt::AlignCenter);
        heading->setGeometry(0, Px(this, 30), column->width(), Px(this, 255));
        SetLangTag(heading, tags[c]);
        AddSeparators(column);
        for (int s = 0; s < kSlots; ++s) {
            auto* button = new QPushButton(column);
            // Push buttons in a QDialog are auto-default otherwise, and Enter would click one of
            // them.
            button->setAutoDefault(false);
            button->setGeometry(Px(this, 30), Px(this, 330 + 420 * s), Px(this, 1425), Px(this, 375));
            button->installEventFilter(this);
            // The index is captured by value, so each button keeps its own slot number after the
            // loop has moved on.
            const int index = 10 * c + s;
            connect(button, &QPushButton::clicked, this, [this, index] { ClickSlot(index); });
            m_slots[index] = button;
        }
        column->installEventFilter(this);
        m_cabinets[c] = column;
    }
    numbers->installEventFilter(this);

    m_portPanel = new QFrame(this);
    m_portPanel->setFrameShape(QFrame::Box);
    m_portPanel->setGeometry(Px(this, 5250), 0, Px(this, kPortPanelWidth), height);
    m_portPanel->installEventFilter(this);
    QFont portFont = font();
    portFont.setPointSizeF(8.25);
    for (int p = 0; p < kPorts; ++p) {
        auto* label = new QLabel(m_portPanel);
        label->setFont(portFont);
        label->setAutoFillBackground(true);
        label->setBackgroundRole(QPalette::Base);
        // Two columns of sixteen: ports 0 to 15 on the left, 16 to 31 on the right. Port 20 sits
        // at 1800 across and 240 + 270 * 4 = 1320 down.
        const int left = p < 16 ? 60 : 1800;
        label->setGeometry(Px(this, left), Px(this, 240 + 270 * (p % 16)), Px(this, 1635), Px(this, 225));
        m_ports[p] = label;
    }

    setFixedSize(Px(this, kInnerWidth), height);
}

// An invalid colour gives the button the dialog's own button colour back.
void frmCard::SetButtonColour(QPushButton* button, const QColor& colour)
{
    QPalette palette = button->palette();
    if (colour.isValid())
        palette.setColor(QPalette::Button, colour);
    else
        palette.setColor(QPalette::Button, this->palette().color(QPalette::Button));
    button->setPalette(palette);
}

// Searches only the rows of the current system family, as the query was limited to it, and takes
// the name from the second column. An unknown id gives "". The value 255 isn't treated as empty
// here, so callers filter it with IdOf first.
QString frmCard::CardName(const QVariant& cardId)
{
    const std::optional<qint64> id = NumberFromValue(cardId);
    if (!id || !m_cardDefine.IsOpen())
        return {};
    if (!m_cardDefine.FindFirst([&](const Recordset& rs) { return FieldIs(rs, QStringLiteral("card_id"), *id); }))
        return {};
    return TrimBlanks(m_cardDefine.Text(1));
}

QString frmCard::DeviceName(const QVariant& deviceId)
{
    const std::optional<qint64> id = NumberFromValue(deviceId);
    if (!id || !m_deviceDefine.IsOpen())
        return {};
    if (!m_deviceDefine.FindFirst(
            [&](const Recordset& rs) { return FieldIs(rs, QStringLiteral("device_id"), *id); }))
        return {};
    return TrimBlanks(m_deviceDefine.Text(1));
}

// Also serves slot numbers that have no button: ClickSlot asks for slot_no 10 and 11 in the
// processor view.
QString frmCard::CardNameAt(int cabinet, int slot)
{
    if (!m_cardTable.IsOpen())
        return {};
    const bool found = m_cardTable.FindFirst([&](const Recordset& rs) {
        return FieldIs(rs, QStringLiteral("cabinet_no"), cabinet) && FieldIs(rs, QStringLiteral("slot_no"), slot);
    });
    if (!found)
        return {};
    const QVariant cardId = m_cardTable.Value(2);
    return IdOf(cardId) ? CardName(cardId) : QString();
}

// Works in layers: first the devices of table 9991 for the slot, then, for processor slots, card
// names written over them, and last the extra ports of a miscellaneous card. Later layers depend
// on the label texts of the earlier ones, so the order matters.
void frmCard::ClickSlot(int index)
{
    if (index < 0 || index >= kCabinets * kSlots)
        return;
    // Reverses 10 * cabinet + slot: index 13 gives cabinet 1 and slot 3, both counted from 0.
    const int c = index / kSlots;
    const int s = index - kSlots * c;
    m_cabinet = c;

    // The device shown on a label: the first 9991 row the predicate finds.
    const auto showDevice = [this](int label, const Recordset::Predicate& match) {
        QString text;
        if (m_portTable.IsOpen() && m_portTable.FindFirst(match)) {
            const QVariant device = m_portTable.Value(1);
            if (IdOf(device))
                text = DeviceName(device);
        }
        m_ports[label]->setText(text);
    };
    // Writes all 32 labels, blank where there is no row or no device, so nothing of the slot shown
    // before remains.
    for (int p = 0; p < kPorts; ++p) {
        showDevice(p, [&](const Recordset& rs) {
            return FieldIs(rs, QStringLiteral("cabinet"), c) && FieldIs(rs, QStringLiteral("slot"), s)
                && FieldIs(rs, QStringLiteral("port"), p);
        });
    }

    const int kind = gSystemKind;
    // The remaining kinds have no processor view and keep the plain device list.
    if (!((kind >= 1 && kind <= 8) || (kind >= 30 && kind <= 37)))
        return;

    const bool three = HasThreeCabinets(kind);
    const auto clearFrom = [this](int first) {
        for (int p = first; p < kPorts; ++p)
            m_ports[p]->clear();
    };
    // With three cabinets, the last slot of the first one shows a fixed text, a blank and the card
    // of slot_no 8 in cabinet 0, instead of devices.
    if (three && index == 9) {
        m_ports[0]->setText(QStringLiteral("IQK"));
        m_ports[1]->clear();
        m_ports[2]->setText(CardNameAt(0, 8));
        clearFrom(3);
    } else if ((!three && index == 9) || (three && index == 8) || index == 19 || index == 29) {
        // These slots list the cards that table 999 holds under slot_no 9, 10 and 11 of the same
        // cabinet: index 29 has c = 2 and reads cabinet 2.
        for (int k = 0; k < 3; ++k)
            m_ports[k]->setText(CardNameAt(c, 9 + k));
        clearFrom(3);
    }

    // A miscellaneous card: its eight ports come after the cabinet's station ports.
    const QString misc = QStringLiteral("MISC");
    // Goes by the text now on the first three labels, so it answers to a card name written just
    // above as well as to a device name.
    if (m_ports[0]->text() == misc || m_ports[1]->text() == misc || m_ports[2]->text() == misc) {
        for (int k = 0; k < 8; ++k) {
            // For the second cabinet (c = 1) this gives ports 392 to 399, looked up by port_no
            // alone and shown on labels 16 to 23. Labels 3 to 15 are left as they are.
            const int portNo = 200 * c + 192 + k;
            showDevice(16 + k, [&](const Recordset& rs) { return FieldIs(rs, QStringLiteral("port_no"), portNo); });
        }
        clearFrom(24);
    }
}

// Installed on the slot buttons and frames, so Escape closes the window whichever of them gets the
// key. The key is swallowed there; other events pass on.
bool frmCard::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Escape) {
            reject();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void frmCard::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Centres on the first show only; a window that is hidden and shown again stays where the user
    // put it.
    if (!m_centred) {
        m_centred = true;
        CentreOnScreen(this);
    }
}

// Accepting, rejecting and the title bar's close button all end here, so the recordsets are
// released as soon as the dialog closes and not just when it is destroyed.
void frmCard::done(int result)
{
    CloseRecordsets();
    QDialog::done(result);
}

void frmCard::CloseRecordsets()
{
    m_cardTable.Close();
    m_portTable.Close();
    m_cardDefine.Close();
    m_deviceDefine.Close();
    UnregisterDialog(DialogSlot::frmCard, this);
}

}  // namespace tlm
