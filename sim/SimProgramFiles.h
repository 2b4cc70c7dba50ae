#pragma once
// The system's side of the program-file messages (message class 0xFA): the stored-file
// list, the upload of a program file with the writing progress that follows it, and the
// deletion of a stored file. The stored files are the files of one folder.
//
// On the LAN the messages come over a connection of their own, to the listener this class
// opens (Listen). On the serial line the simulator's framing hands each received payload of
// class 0xFA to HandleSerialPayload and sends every payload it returns as one frame, in
// order, each behind its own bid; an empty result means nothing to send beyond the frame's
// acknowledgement (a data block of an upload that is not the last).
//
// The class uses none of the program's global variables, so it can also run inside a test.

#include <QByteArray>
#include <QHostAddress>
#include <QList>
#include <QObject>
#include <QString>

#include <cstdint>
#include <memory>

class QTcpServer;
class QTcpSocket;

namespace tlm {

class SimProgramFiles : public QObject {
    Q_OBJECT
public:
    // How the simulated storage answers. The defaults are a healthy system of the K70 family.
    struct Options {
        // Family text of the first list record: "ZORVK70", "ZORVK30" or "ZORVK70P".
        QString family = QStringLiteral("ZORVK70");
        // Total size of the file storage in bytes; an upload that would not fit is refused.
        std::uint32_t totalSize = 16u * 1024u * 1024u;
        // The option flag of the first list record (the upload options may be offered).
        bool optionFlag = true;
        // False: a list request is never answered (the tool then works without the list).
        bool sendList = true;
        // True: every upload request is refused.
        bool refuseUpload = false;
        // 0-8: the writing of an uploaded file ends with this error code instead of finishing.
        int writeError = -1;
        // Number of writing-progress records before the one that reports the end (at least 1).
        int progressSteps = 2;
    };

    // programDir: the folder that holds the stored files (created when missing).
    explicit SimProgramFiles(const QString& programDir, QObject* parent = nullptr);
    SimProgramFiles(const QString& programDir, const Options& options, QObject* parent = nullptr);
    ~SimProgramFiles() override;

    // Opens the program-file listener; port 0 picks a free port (see Port()). False when the
    // address can't be bound.
    bool Listen(const QHostAddress& address, quint16 port);
    quint16 Port() const;

    // One payload of class 0xFA received on the serial line; returns the payloads to send back.
    QList<QByteArray> HandleSerialPayload(const QByteArray& payload);

    const Options& options() const { return m_options; }
    void SetOptions(const Options& options) { m_options = options; }

    // What the last accepted upload request asked for (for tests): the upload option 1-3 and the
    // file kind 0-3; -1 before any upload request.
    int LastUploadOption() const { return m_lastOption; }
    int LastFileKind() const { return m_lastKind; }

signals:
    // A program file was stored completely under this name.
    void FileStored(const QString& name);
    // A stored file was deleted.
    void FileDeleted(const QString& name);

private:
    struct Session;

    void OnNewConnection();
    // The answers to one complete message (list, upload request, delete request); the upload
    // data itself is fed through TakeUploadData.
    QList<QByteArray> HandleMessage(Session& session, const QByteArray& message);
    QList<QByteArray> TakeUploadData(Session& session, const QByteArray& bytes, bool last);
    QList<QByteArray> ListRecords() const;
    QByteArray Reply(std::uint8_t msgId, std::uint8_t status) const;

    QString m_dir;
    Options m_options;
    QTcpServer* m_server = nullptr;
    std::unique_ptr<Session> m_serial;
    int m_lastOption = -1;
    int m_lastKind = -1;
};

}  // namespace tlm
