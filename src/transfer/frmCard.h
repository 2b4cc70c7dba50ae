#pragma once
// frmCard: the card configuration of the open data, read only. One column of ten slot
// buttons per cabinet, each captioned with the name of the card in its slot (table 999),
// and for the slot clicked last the device type of each of its 32 ports (table 9991).
// Card and device names come from card_define (the system family's rows) and
// device_define. ShowCardDialog (Services.h) shows it modal.

#include "platform/Database.h"

#include <QDialog>
#include <QString>

#include <array>
#include <cstdint>

class QFrame;
class QLabel;
class QPushButton;

namespace tlm {

class frmCard : public QDialog {
    Q_OBJECT
public:
    static constexpr int kCabinets = 3;
    static constexpr int kSlots = 10;
    static constexpr int kPorts = 32;

    // Builds the whole view from the current customer database and shows slot 1 of
    // cabinet 1.
    explicit frmCard(QWidget* parent = nullptr);
    ~frmCard() override;

    // The Click of slot button index (10 * cabinet + slot, both from 0): shows its ports.
    void ClickSlot(int index);

    // Kinds with three cabinets.
    static bool HasThreeCabinets(int systemKind);

    QPushButton* SlotButton(int index) const { return m_slots[index]; }
    QLabel* PortLabel(int port) const { return m_ports[port]; }
    QFrame* CabinetColumn(int index) const { return m_cabinets[index]; }
    QFrame* PortPanel() const { return m_portPanel; }
    int CurrentCabinet() const { return m_cabinet; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void done(int result) override;

private:
    void BuildControls();
    void SetButtonColour(QPushButton* button, const QColor& colour);
    // Card name of the table 999 row of cabinet and slot; "" when missing or empty.
    QString CardNameAt(int cabinet, int slot);
    QString CardName(const QVariant& cardId);
    QString DeviceName(const QVariant& deviceId);
    void CloseRecordsets();

    std::array<QFrame*, kCabinets + 1> m_cabinets{};  // 0-2 cabinets, 3 the slot numbers
    std::array<QPushButton*, kCabinets * kSlots> m_slots{};
    std::array<QLabel*, kPorts> m_ports{};
    QFrame* m_portPanel = nullptr;
    Recordset m_cardTable;    // 999
    Recordset m_portTable;    // 9991
    Recordset m_cardDefine;
    Recordset m_deviceDefine;
    int m_cabinet = 0;
    bool m_centred = false;
};

}  // namespace tlm
