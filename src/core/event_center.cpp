/*
 * Keeps one table from event code to a typed callback list, and holds the checks that the header's
 * templates run before they cast that list to its concrete type. A shape mismatch throws, because
 * the cast itself is unchecked.
 */
#include "core/event_center.h"

namespace hc {

std::map<GameEvent, EventCenter::Entry>& EventCenter::m_EventTable() {
  static std::map<GameEvent, Entry> table;
  return table;
}

EventCenter::Entry* EventCenter::Find(GameEvent code) {
  auto it = m_EventTable().find(code);
  return it == m_EventTable().end() ? nullptr : &it->second;
}

EventCenter::Entry& EventCenter::OnListenerAdding(GameEvent code, const Shape& shape) {
  // Creates an empty entry for a new code; AddListener then fills in its list and shape.
  Entry& e = m_EventTable()[code];
  if (e.list && e.shape.index != shape.index)
    throw EventCenterError("尝试为事件" + NameOf(code) + "添加不同类型的委托，当前事件所对应的委托是" + e.shape.name +
                           "，要添加的委托类型为" + shape.name);
  return e;
}

EventCenter::Entry& EventCenter::OnListenerRemoving(GameEvent code, const Shape& shape) {
  Entry* e = Find(code);
  if (!e) throw EventCenterError("移除监听错误：没有事件码" + NameOf(code));
  if (!e->list) throw EventCenterError("移除监听错误：事件" + NameOf(code) + "没有对应的委托");
  if (e->shape.index != shape.index)
    throw EventCenterError("移除监听错误：尝试为事件" + NameOf(code) + "移除不同类型的委托，当前委托类型为" +
                           e->shape.name + "，要移除的委托类型为" + shape.name);
  return *e;
}

// Called once the last callback is gone, so a later Broadcast finds no entry and returns quietly,
// and the code may take another shape.
void EventCenter::OnListenerRemoved(GameEvent code) { m_EventTable().erase(code); }

void EventCenter::FailBroadcast(GameEvent code) {
  throw EventCenterError("广播事件错误：事件" + NameOf(code) + "对应委托具有不同的类型");
}

size_t EventCenter::ListenerCount(GameEvent code) {
  Entry* e = Find(code);
  return e && e->list ? e->list->size() : 0;
}

bool EventCenter::HasEntry(GameEvent code) { return Find(code) != nullptr; }

void EventCenter::Clear() { m_EventTable().clear(); }

}  // namespace hc
