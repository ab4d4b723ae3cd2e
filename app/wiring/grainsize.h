#pragma once
// The grain-size distribution in the rest of the program: the main window's
// grain-size buttons, its corrections, unit and class-step lists, the
// intercept method's view of the table window, the start-up set-up and the
// grain-size fields of the session file.

namespace zel {

class frmZEL;
struct SessionSettings;

// Installs the handlers and links; the main window's construction runs it.
void BrancheGranulometrie(frmZEL& z);
// Start-up: the table window loaded with its lists, shown and hidden once.
void DemarrageTabCSD();

// Session fields: the grain-size settings into the values a session keeps,
// and back from a session read.
void LitReglagesSessionCSD(SessionSettings& s);
void AppliqueReglagesSessionCSD(const SessionSettings& s);
// The windows as opening an image or a session leaves them: the table short
// and hidden, the graph unloaded; the reset only hides both.
void FermeFenetresCSD();
void CacheFenetresCSD();

}  // namespace zel
