#pragma once
// The information window: program name and version, what it does, how to
// cite it and three links (project page, course page, mail). At start it is
// the start screen: OK reveals the main window, closing it ends the program.
#include "platform/controls.h"
#include "platform/forms.h"

namespace zel {

class frmContact : public Form {
 public:
  frmContact();
  void Form_Load() override;
  void Form_Unload() override;

  Label Label1;        // name and year
  PictureBox Image1;   // banner
  Label Label2;        // authorship line
  Label Label8, Label9;
  Label Label4;        // mail link
  Label Label10;       // project page link
  PictureBox Image2;
  Label Label3, Label13, Label14, Label5;
  Label Label12;       // request to cite, French
  CommandButton Command1;  // OK
  Label Label11;       // request to cite, English
  Label Label7, Label15, Label16;  // how to cite
  Label Label17;       // course page link
  Label Label6;        // version
};

// Shows the information window without modality (the start screen).
void AfficheContact();

}  // namespace zel
