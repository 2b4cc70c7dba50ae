#include "app/FontConfigWarmUp.h"

#include <QCoreApplication>
#include <QFontDatabase>
#include <QGuiApplication>

#if defined(TLM_HAVE_FONTCONFIG)
#include <fontconfig/fontconfig.h>
#endif

namespace tlm {

namespace {

// The thread of FillFontDatabaseAhead; waited for when the application ends, at the latest
// when the program's static objects go.
struct FontDatabaseThread {
    std::thread thread;
    ~FontDatabaseThread() { Wait(); }
    void Wait()
    {
        if (thread.joinable())
            thread.join();
    }
};

FontDatabaseThread& TheFontDatabaseThread()
{
    static FontDatabaseThread fontDatabase;
    return fontDatabase;
}

void WaitForFontDatabaseThread()
{
    TheFontDatabaseThread().Wait();
}

}  // namespace

FontConfigWarmUp::FontConfigWarmUp()
{
#if defined(TLM_HAVE_FONTCONFIG)
    m_thread = std::thread([] { FcInit(); });
#endif
}

FontConfigWarmUp::~FontConfigWarmUp()
{
    Wait();
}

void FontConfigWarmUp::Wait()
{
    if (m_thread.joinable())
        m_thread.join();
}

void FillFontDatabaseAhead()
{
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return;
    FontDatabaseThread& fontDatabase = TheFontDatabaseThread();
    if (fontDatabase.thread.joinable())
        return;
    static const bool waitedForAtTheEnd = [] {
        qAddPostRoutine(&WaitForFontDatabaseThread);
        return true;
    }();
    (void)waitedForAtTheEnd;
    fontDatabase.thread = std::thread([] { (void)QFontDatabase::families(); });
}

}  // namespace tlm
