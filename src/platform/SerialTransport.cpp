#include "platform/SerialTransport.h"

#include <QSerialPort>

namespace tlm {

SerialTransport::SerialTransport(QObject* parent) : QObject(parent), m_port(new QSerialPort(this))
{
    connect(m_port, &QSerialPort::readyRead, this, &SerialTransport::ReadyRead);
    connect(m_port, &QSerialPort::errorOccurred, this, [this](QSerialPort::SerialPortError e) {
        if (e == QSerialPort::NoError || e == QSerialPort::TimeoutError)
            return;
        if (m_port->isOpen())
            emit Failed(m_port->errorString());
    });
}

SerialTransport::~SerialTransport() { Close(); }

bool SerialTransport::Open(const QString& device, int baudRate, QString* error)
{
    Close();
    m_port->setPortName(device);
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
    // A pseudo-terminal has no RTS line; its refusal is no error here.
    m_port->setRequestToSend(false);
    m_port->clearError();
    m_port->clear();
    return true;
}

void SerialTransport::Close()
{
    if (m_port->isOpen())
        m_port->close();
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
