#pragma once
// Every call from the engine into game code goes through here: a fault in one behaviour, scheduled call,
// timed sequence or tween callback is logged once, naming what failed and whose it was, and the frame goes
// on, as players expect of a running game. Anything thrown is caught, not only standard exceptions.
//
//   Guarded(b, "Update", [&] { b->Update(); });               // a behaviour's callback
//   GuardedFor(tweenOwner, "tween callback", [&] { fn(); });  // a callback owned by an object
#include "platform/handle.h"

namespace hc {

class Behaviour;

namespace guarded_detail {
// Called inside a catch block: writes the one error line for the exception being handled.
void ReportBehaviour(const char* what, const Handle<Behaviour>& b);
void ReportObject(const char* what, const ObjectRef& o);
}  // namespace guarded_detail

// Runs f for behaviour b; false if it threw (the failure is already logged).
template <class F>
bool Guarded(Behaviour* b, const char* what, F&& f) {
  Handle<Behaviour> who(b);  // the call may destroy its own behaviour before it throws
  try {
    f();
    return true;
  } catch (...) {
    guarded_detail::ReportBehaviour(what, who);
  }
  return false;
}

// The same for a callback that belongs to an object rather than a behaviour (tweens, UI, adverts).
template <class F>
bool GuardedFor(const ObjectRef& owner, const char* what, F&& f) {
  try {
    f();
    return true;
  } catch (...) {
    guarded_detail::ReportObject(what, owner);
  }
  return false;
}

}  // namespace hc
