#pragma once
// The wait entries of table 824. Entry e of the table stands on a port of its own, whose
// station number (table 724) begins the wait codes of the entry: every dial number of
// wait_len digits that begins with it. CountWaitStations and FindTenantStation are
// declared in RuleChecks.h.

namespace tlm {

// The port of wait entry entryNo on a system kind: 904 + e on kinds 30-33, 472 + e on
// kinds 1-4, 1168 + e on kinds 5-8, 361 + e on kinds 9-16, 1784 + e on every other kind.
int WaitEntryPort(int systemKind, int entryNo);

}  // namespace tlm
