#pragma once
// The font configuration read ahead. Where Qt draws text through fontconfig, the first text
// measured reads fontconfig's whole configuration (its XML files and font caches), some ten
// milliseconds on the way to the start dialog. A FontConfigWarmUp made before the
// QApplication reads it on a thread of its own while the application connects to the
// display; Wait, before the first window is made, lets it finish. fontconfig loads its
// configuration once per process and safely from any thread, so what Qt finds afterwards is
// the same configuration, already there. Without fontconfig this does nothing.

#include <thread>

namespace tlm {

class FontConfigWarmUp {
public:
    FontConfigWarmUp();
    // Waits, when Wait was not called.
    ~FontConfigWarmUp();
    FontConfigWarmUp(const FontConfigWarmUp&) = delete;
    FontConfigWarmUp& operator=(const FontConfigWarmUp&) = delete;

    void Wait();

private:
    std::thread m_thread;
};

// Qt's font database (the families and styles the platform lists) filled on a thread of its
// own, while the first window is made; the first text measured then finds it filled. Qt's
// font database is safe to use from any thread and fills itself once. Needs the
// QGuiApplication, after the font configuration was read (FontConfigWarmUp::Wait); the
// thread is waited for when the application ends.
void FillFontDatabaseAhead();

}  // namespace tlm
