#include "app/wiring/grainsize.h"

#include "imaging/frmZEL.h"
#include "grainsize/frmCSD.h"
#include "grainsize/frmTabCSD.h"
#include "grainsize/tables.h"
#include "app/wiring/intercepts.h"
#include "shared/state.h"

namespace zel {

namespace branche_csd {

// Hides both windows (each loaded first when it is not) and opens the table.
void ouvre(int fois) {
  CacheFenetresCSD();
  for (int k = 0; k < fois; ++k) Granulometrie();
}

}  // namespace branche_csd

void BrancheGranulometrie(frmZEL& z) {
  using namespace branche_csd;
  // The two grain-size buttons open the table twice in a row.
  z.Command10.Click = [] { ouvre(2); };
  z.CmdC5.Click = [] { ouvre(2); };

  // The modal-fraction corrections rebuild a shown table once.
  for (CheckBox* c : {&z.Check3, &z.Check4}) {
    Handler avant = c->Click;
    c->Click = [avant] {
      if (avant) avant();
      if (ObjetsOK && isLoaded<frmTabCSD>() && form<frmTabCSD>().Visible()) ouvre(1);
    };
  }

  // The unit names the table's unit labels; the shown tables no longer match.
  {
    Handler avant = z.unité.Click;
    z.unité.Click = [avant, &z] {
      if (avant) avant();
      const QString u = z.unité.Text();
      frmTabCSD& t = form<frmTabCSD>();
      for (Label* l : {&t.Label1, &t.Label2, &t.Label3, &t.Label4, &t.Label5}) l->setCaption(u);
      t.LabelD10.setCaption(u + QString::fromUtf8("²"));
      CacheFenetresCSD();
    };
  }

  // The intercept count reads the table's sampling and class step and fills
  // its direction list; the main window's class step moves the table's.
  LiensIntercepts& l = LiensInterceptsPrincipaux();
  l.echantillonnageAlt = [] { return form<frmTabCSD>().Check1.Value() == 1; };
  l.textePasCSD = [] { return form<frmTabCSD>().ComboPasCSD.Text(); };
  l.remplitDirections = [](const QStringList& entrees) {
    ComboBox& c = form<frmTabCSD>().ComboD2;
    c.setEnabled(true);
    c.Clear();
    for (const QString& e : entrees) c.AddItem(e);
    c.setText(QStringLiteral("mean"));
  };
  l.cacheResultatsCordes = [] { form<frmTabCSD>().Frame2.hide(); };
  l.pasCSDGranulometrie = [](int index) {
    frmTabCSD& t = form<frmTabCSD>();
    t.ComboPasCSD.setListIndex(index);
    if (t.Visible()) t.CmdD2.setBackColor(RGB(255, 0, 0));
  };
}

void DemarrageTabCSD() {
  frmTabCSD& t = form<frmTabCSD>();
  RemplitListesTabCSD(t);
  const double hauteur = t.Height();
  t.Show();
  // Shown, its frame is known: the height of its load holds for the frame.
  t.setHeight(hauteur);
  t.Hide();
}

}  // namespace zel
