#pragma once
// The copy window: its first activation performs the whole install run.

#include "platform/ui/form.h"

class Tmain;

class Tcopyfiles : public win::Form {
    Q_OBJECT
  public:
    explicit Tcopyfiles(Tmain& main);

  protected:
    void FormActivate() override;

  private:
    Tmain& main_;
};
