/*
 * Lists the serial ports and carries raw bytes over one QSerialPort set to 8 data bits, no parity,
 * one stop bit and no flow control. Nothing moves until Open succeeds; on a closed port reads,
 * writes and pin calls come back with false, 0 or no value. ReadyRead announces input, which
 * ReadByte then takes one byte at a time. The pin calls and the error handler share m_pinAccess,
 * so that a failing pin call isn't reported as a failure of the connection.
 */
#include "platform/SerialTransport.h"

#include <QCollator>
#include <QSerialPort>
#include <QSerialPortInfo>

#include <algorithm>

namespace tlm {

QVector<SerialDeviceInfo> AvailableSerialDevices()
{
    QVector<SerialDeviceInfo> devices;
    if (gSerialDevicesHook) {
        devices = gSerialDevicesHook();
    } else {
        for (const QSerialPortInfo& port : QSerialPortInfo::availablePorts()) {
            const QString path = port.systemLocation();
            // A path listed twice keeps its first entry.
            if (path.isEmpty() || std::any_of(devices.begin(), devices.end(),
                                              [&path](const SerialDeviceInfo& d) { return d.path == path; }))
                continue;
            QString description = port.description().trimmed();
            if (description.isEmpty())
                description = port.manufacturer().trimmed();
            devices.append({path, description});
        }
    }
    QCollator natural;
    // Digits compare as numbers, so ttyUSB2 sorts before ttyUSB10.
    natural.setNumericMode(true);
    std::sort(devices.begin(), devices.end(), [&natural](const SerialDeviceInfo& a, const SerialDeviceInfo& b) {
        return natural.compare(a.path, b.path) < 0;
    });
    return devices;
}

SerialTransport::SerialTransport(QObject* parent) : QObject(parent), m_port(new QSerialPort(this))
{
    connect(m_port, &QSerialPort::readyRead, this, &SerialTransport::ReadyRead);
    connect(m_port, &QSerialPort::errorOccurred, this, [this](QSerialPort::SerialPortError e) {
        // An open that fails raises its error while the port is still closed, so it reaches the
        // caller through Open's result and not through Failed.
        if (e == QSerialPort::NoError || e == QSerialPort::TimeoutError || m_pinAccess)
            return;
        if (m_port->isOpen())
            emit Failed(m_port->errorString());
    });
}

SerialTransport::~SerialTransport() { Close(); }

bool SerialTransport::Open(const QString& device, int baudRate, QString* error, bool requestToSend)
{
    Close();
    m_port->setPortName(device);
    // The chain stops at the first step that fails, so errorString below describes that step; it
    // is read before close, which clears it.
    const bool ok = m_port->open(QIODevice::ReadWrite) && m_port->setBaudRate(baudRate) &&
                    m_port->setDataBits(QSerialPort::Data8) &&
                    m_port->setParity(QSerialPort::NoParity) &&
                    m_port->setStopBits(QSerialPort::OneStop) &&
                    m_port->setFlowControl(QSerialPort::NoFlowControl);
    if (!ok) {
        if (error)
            *error = QStringLiteral("%1: %2").arg(device, m_port->errorString());
        m_port->close();
        return false;
    }
    // The result isn't checked: a port that refuses the line still counts as open.
    SetRequestToSend(requestToSend);
    m_port->clear();
    return true;
}

void SerialTransport::Close()
{
    if (m_port->isOpen())
        m_port->close();
    m_requestToSend = false;
}

bool SerialTransport::SetRequestToSend(bool on)
{
    if (!m_port->isOpen())
        return false;
    m_requestToSend = on;
    // Set before the first pin call, because errorOccurred runs the handler during the call
    // itself.
    m_pinAccess = true;
    m_port->clearError();
    const bool set = m_port->setRequestToSend(on);
    m_port->clearError();
    m_pinAccess = false;
    return set;
}

std::optional<bool> SerialTransport::CarrierDetect() const
{
    if (!m_port->isOpen())
        return std::nullopt;
    if (m_carrierSource)
        return m_carrierSource();
    m_pinAccess = true;
    // Without this an earlier error would make the pins read below look unknown.
    m_port->clearError();
    const QSerialPort::PinoutSignals pins = m_port->pinoutSignals();
    const bool known = m_port->error() == QSerialPort::NoError;
    m_port->clearError();
    m_pinAccess = false;
    // No value means the state can't be read, which is different from false, no carrier.
    if (!known)
        return std::nullopt;
    return pins.testFlag(QSerialPort::DataCarrierDetectSignal);
}

void SerialTransport::SetCarrierDetectSource(std::function<std::optional<bool>()> source)
{
    m_carrierSource = std::move(source);
}

bool SerialTransport::IsOpen() const { return m_port->isOpen(); }
QString SerialTransport::Device() const { return m_port->portName(); }

qint64 SerialTransport::BytesAvailable() const
{
    return m_port->isOpen() ? m_port->bytesAvailable() : 0;
}

bool SerialTransport::ReadByte(std::uint8_t* byte)
{
    if (!m_port->isOpen() || m_port->bytesAvailable() <= 0)
        return false;
    char c = 0;
    if (m_port->read(&c, 1) != 1)
        return false;
    *byte = static_cast<std::uint8_t>(c);
    return true;
}

void SerialTransport::DiscardInput()
{
    if (!m_port->isOpen())
        return;
    m_port->clear(QSerialPort::Input);
    m_port->readAll();
}

void SerialTransport::FlushOutput()
{
    if (m_port->isOpen() && m_port->bytesToWrite() > 0)
        m_port->flush();
}

// True means the whole array was accepted for sending, not that it has left the port; BytesToWrite
// tells what is still waiting.
bool SerialTransport::Write(const QByteArray& bytes)
{
    if (!m_port->isOpen())
        return false;
    const bool ok = m_port->write(bytes) == bytes.size();
    m_port->flush();
    return ok;
}

qint64 SerialTransport::BytesToWrite() const
{
    return m_port->isOpen() ? m_port->bytesToWrite() : 0;
}

}  // namespace tlm
