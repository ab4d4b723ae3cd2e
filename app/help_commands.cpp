#include "app/help_commands.h"

#include "app/frmAide.h"
#include "app/frmSearch.h"
#include "app/frmTheorie.h"
#include "imaging/frmZEL.h"
#include "app/tabs.h"
#include "app/printed_page.h"

namespace zel {

void BrancheAideEtPage(frmZEL& z) {
  z.mnuMenu.Click = [] { AfficheAide(); };
  z.mnuTheorie.Click = [] { OuvreTheorie(); };
  z.CmdB11.Click = [] { CommandePage(); };
  z.mnuImprimante.Click = [] { ChoixImprimante(); };
  z.mnuNB.Click = [] { BasculeNoirEtBlanc(); };

  // The title "web" opens the help-archive tool and nothing else.
  Handler image = z.Command4.Click;
  z.Command4.Click = [image] {
    if (form<frmZEL>().txtTitre.Text() == QLatin1String("web")) {
      form<frmSearch>().Show();
      return;
    }
    if (image) image();
  };
  // The help page follows the tab while the help window shows.
  LiensOngletsPrincipaux().aideSuitOnglet = [] { AideSuitOnglet(); };
  Handler onglet = z.SSTab1.Click;
  z.SSTab1.Click = [onglet] {
    if (onglet) onglet();
    AideSuitOnglet();
  };
}

}  // namespace zel
