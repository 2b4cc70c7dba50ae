/*
 * Moves two slow font set-up steps off the calling thread, one on a thread the object owns and
 * joins, the other handed to StartThreadAhead.
 */
#include "app/FontConfigWarmUp.h"

#include "app/ThreadsAhead.h"

#include <QCoreApplication>
#include <QFontDatabase>
#include <QGuiApplication>

#if defined(TLM_HAVE_FONTCONFIG)
#include <fontconfig/fontconfig.h>
#endif

namespace tlm {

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
    // Once joined, the thread is no longer joinable, so the destructor's Wait after an explicit
    // one does nothing.
    if (m_thread.joinable())
        m_thread.join();
}

void FillFontDatabaseAhead()
{
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return;
    StartThreadAhead("font database", [] { (void)QFontDatabase::families(); });
}

}  // namespace tlm
