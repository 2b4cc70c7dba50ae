#include "app/FontConfigWarmUp.h"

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
    if (m_thread.joinable())
        m_thread.join();
}

}  // namespace tlm
