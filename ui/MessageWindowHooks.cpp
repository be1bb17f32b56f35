/*
 * Keeps one set of hooks, copied whole, so a new registration replaces every hook.
 */
#include "ui/MessageWindowHooks.h"

namespace qv {
namespace {

MessageWindowHooks installed;

}  // namespace

void setMessageWindowHooks(const MessageWindowHooks& hooks) { installed = hooks; }
const MessageWindowHooks& messageWindowHooks() { return installed; }

}  // namespace qv
