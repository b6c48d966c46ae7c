/*
 * Turns the exception being handled into one error line, naming the failed call, its owner and the
 * reason. The owner is looked up through its handle at that moment, so one destroyed during the
 * call is left unnamed rather than read.
 */
#include "platform/guarded.h"

#include <exception>
#include <string>

#include "platform/behaviour.h"
#include "platform/log.h"
#include "platform/scene_object.h"

namespace hc::guarded_detail {

namespace {
std::string Reason() {
  try {
    // Rethrows the current exception to learn its type; with none being handled, this would end
    // the program through std::terminate.
    throw;
  } catch (const std::exception& e) {
    return e.what();
  } catch (...) {
    return "an exception that is not a standard one";
  }
}
}  // namespace

void ReportBehaviour(const char* what, const Handle<Behaviour>& who) {
  std::string reason = Reason();
  if (Behaviour* b = who.get())
    log::Error("{} of {} on \"{}\" failed: {}", what, b->TypeName(), b->object().name(), reason);
  else
    log::Error("{} of a behaviour destroyed during the call failed: {}", what, reason);
}

void ReportObject(const char* what, const ObjectRef& owner) {
  std::string reason = Reason();
  if (SceneObject* o = owner.get()) log::Error("{} on \"{}\" failed: {}", what, o->name(), reason);
  else log::Error("{} failed: {}", what, reason);
}

}  // namespace hc::guarded_detail
