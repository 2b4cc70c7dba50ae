#pragma once
// SerialTransport: one serial line (QSerialPort) for byte-wise link work: opened by device
// path at a rate with 8 data bits, no parity, 1 stop bit and no flow control; bytes read
// one at a time; the input and output buffers can be discarded; the RTS line set and the
// carrier-detect line read where the driver has them.
//
// A pseudo-terminal has neither line: the driver refuses both, which is no error of the
// line. RequestToSendWanted() tells what the line was asked for all the same, and a test
// can stand in for the carrier-detect line (SetCarrierDetectSource).

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QVector>

#include <cstdint>
#include <functional>
#include <optional>

class QSerialPort;

namespace tlm {

// A serial device of this machine: its path and what the system says it is ("" when
// nothing).
struct SerialDeviceInfo {
    QString path;
    QString description;
};

// The serial devices the machine has (ttyS, ttyUSB, ttyACM ... as QSerialPortInfo finds
// them), by path in natural order ("ttyS2" before "ttyS10"). Pseudo-terminals are none.
QVector<SerialDeviceInfo> AvailableSerialDevices();
// When set, stands in for the machine's devices (tests); its list is ordered the same way.
inline std::function<QVector<SerialDeviceInfo>()> gSerialDevicesHook;

class SerialTransport : public QObject {
    Q_OBJECT
public:
    explicit SerialTransport(QObject* parent = nullptr);
    ~SerialTransport() override;

    // Opens the device at the rate (8 data bits, no parity, 1 stop bit) with RTS on or off;
    // an open port is closed first. False with the system's description when it can't be
    // opened.
    bool Open(const QString& device, int baudRate, QString* error = nullptr, bool requestToSend = false);
    void Close();
    bool IsOpen() const;
    QString Device() const;

    // Bytes received and not yet read.
    qint64 BytesAvailable() const;
    // Takes one received byte; false when none is waiting.
    bool ReadByte(std::uint8_t* byte);
    // Drops whatever waits in the input, also bytes still in the driver.
    void DiscardInput();
    // Hands whatever output is still queued in the program to the driver, so that the
    // next output follows it (bytes already written are never dropped: an answer byte
    // written just before is still on its way).
    void FlushOutput();
    // Writes the bytes and hands them to the driver at once; false when the port is closed
    // or refuses them.
    bool Write(const QByteArray& bytes);
    // Bytes queued and not yet handed to the driver.
    qint64 BytesToWrite() const;

    // Sets the RTS line of the open port; false when the port is closed or the driver has
    // no such line. The state asked for is kept either way, until the port closes.
    bool SetRequestToSend(bool on);
    bool RequestToSendWanted() const { return m_requestToSend; }
    // The carrier-detect line of the open port; nothing when the port is closed or the
    // driver can't tell.
    std::optional<bool> CarrierDetect() const;
    // Reads the carrier-detect line from source instead of the driver (tests); an empty
    // function goes back to the driver.
    void SetCarrierDetectSource(std::function<std::optional<bool>()> source);

signals:
    // New bytes can be read.
    void ReadyRead();
    // The port failed while open (device removed, read or write error).
    void Failed(const QString& description);

private:
    QSerialPort* m_port;
    bool m_requestToSend = false;
    // Set while a line is set or read: a driver without the line reports an error that is
    // none of the port's.
    mutable bool m_pinAccess = false;
    std::function<std::optional<bool>()> m_carrierSource;
};

}  // namespace tlm
