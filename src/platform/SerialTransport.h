#pragma once
// SerialTransport: one serial line (QSerialPort) for byte-wise link work: opened by device
// path at a rate with 8 data bits, no parity, 1 stop bit and no flow control; bytes read
// one at a time; the input and output buffers can be discarded.

#include <QByteArray>
#include <QObject>
#include <QString>

#include <cstdint>

class QSerialPort;

namespace tlm {

class SerialTransport : public QObject {
    Q_OBJECT
public:
    explicit SerialTransport(QObject* parent = nullptr);
    ~SerialTransport() override;

    // Opens the device at the rate (8 data bits, no parity, 1 stop bit, RTS off); an open
    // port is closed first. False with the system's description when it can't be opened.
    bool Open(const QString& device, int baudRate, QString* error = nullptr);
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

signals:
    // New bytes can be read.
    void ReadyRead();
    // The port failed while open (device removed, read or write error).
    void Failed(const QString& description);

private:
    QSerialPort* m_port;
};

}  // namespace tlm
