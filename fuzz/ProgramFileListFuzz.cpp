// fuzz-links: app
//
// The program-file messages from the system, into the program-file upload window: the list
// of stored files (list records of 172 bytes, the last marked) and the writing progress of
// an uploaded file (records of 12 bytes), on both transports. On the LAN the bytes come in
// pieces cut at random points and are assembled by the window's receiver; on a serial line
// (whose other end is the input) they come as frames with the bid handshake. The list is
// shown in the window's grid; the progress is followed until the system finishes, reports
// an error or goes silent (the end of the input: every wait ends then).
//
// Input: byte 0 flags (bit 0 a serial line, else the LAN; bit 1 the window has a list
// (gFileListMode 1); bit 2 the writing progress, else the list; bit 3 on-line), byte 1 the
// system family (% 4), bytes 2-5 the length of the uploaded file; then on the LAN the number
// of cuts (% 16), two bytes per cut and the stream, on a serial line what the system sends
// (SerialSystemSide).

#include "FuzzSupport.h"
#include "core/frmDispMsg.h"
#include "link/ProgramFileLink.h"
#include "link/frmFileUpload.h"

#include <QTimer>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

using namespace tlm;

namespace {

fuzz::FuzzSerialLine gLine;
frmFileUpload* gForm = nullptr;

// Hands the pieces of a LAN stream to the window's receiver, one each time the event loop
// turns, while the window waits; after the last the system is silent and the wait that
// runs then ends as its timer would end it.
class LanFeeder : public QObject {
public:
    explicit LanFeeder(ProgramFileLink& link) : m_link(link)
    {
        m_timer.setInterval(0);
        connect(&m_timer, &QTimer::timeout, this, [this] { Next(); });
    }
    void Start(QList<QByteArray> pieces)
    {
        m_pieces = std::move(pieces);
        m_timer.start();
    }
    void Stop() { m_timer.stop(); }

private:
    void Next()
    {
        if (!m_pieces.isEmpty()) {
            m_link.DataArrival(m_pieces.takeFirst());
            return;
        }
        if (!m_link.waitDone) {
            m_link.waitOk = false;
            m_link.waitDone = true;
        }
    }

    ProgramFileLink& m_link;
    QTimer m_timer;
    QList<QByteArray> m_pieces;
};

LanFeeder* gFeeder = nullptr;

void CheckList(const QByteArray& records)
{
    FileList list;
    if (!DecodeFileList(records, &list))
        return;
    const qsizetype count = records.size() / FILE_LIST_RECORD_SIZE;
    if (records.size() % FILE_LIST_RECORD_SIZE != 0 || list.entries.size() > count * 4)
        std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    fuzz::StartWorld(argc, argv);
    // No wait of the window runs out by its clock: the input's end ends them.
    fuzz::SetTimerScale(100000);
    SetSerialLineStandIn(&gLine);
    gFileListMode = 1;
    gForm = frmFileUpload::Load();
    gFeeder = new LanFeeder(gForm->Link());
    gLine.onSilent = [] {
        ProgramFileLink& link = gForm->Link();
        if (!link.waitDone) {
            link.waitOk = false;
            link.waitDone = true;
        }
    };
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzz::InputReader in(data, size);
    fuzz::ResetSharedState();
    const std::uint8_t flags = in.Byte();
    const bool serial = flags & 1;
    const bool progress = flags & 4;
    gLinkKind = serial ? 0 : 2;
    gFileListMode = (flags & 2) ? 1 : 0;
    gOnLine = flags & 8;
    gForm->mSystemFamily = in.Byte() % 4;
    gForm->mFileLength = double(std::uint32_t(in.Word()) << 16 | in.Word());

    ProgramFileLink& link = gForm->Link();
    link.ResetReceive();
    link.waitDone = true;
    link.waitOk = false;
    link.progressSeen = false;

    if (serial) {
        gLine.Reset(fuzz::SerialSystemSide(in, FILE_MSG_LIST));
        if (progress)
            gForm->ShowFileWriteProgress();
        else
            gForm->cmdRefresh_Click();
    } else {
        QList<int> cuts;
        for (int n = in.Byte() % 16; n > 0; --n)
            cuts.append(in.Word());
        const QList<QByteArray> pieces = fuzz::CutStream(in.Rest(), cuts);
        if (progress) {
            gFeeder->Start(pieces);
            gForm->ShowFileWriteProgress();
            gFeeder->Stop();
        } else {
            link.ArmWait(FILE_LIST_WAIT_MS);
            for (const QByteArray& piece : pieces) {
                link.DataArrival(piece);
                if (link.fileRxBuffer.size() > FILE_RX_BUFFER_MAX)
                    std::abort();
            }
            if (link.waitDone && link.waitOk)
                gForm->DispFileListIntoGrid();
        }
    }
    CheckList(link.fileRxBuffer);
    (void)DecodeWriteProgress(link.fileRxBuffer);
    HideWaitMessage();
    fuzz::DrainEvents();
    return 0;
}
