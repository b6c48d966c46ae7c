#pragma once
// Typed names of messages. A message is declared once, as a constant that fixes its name and what it
// carries; senders use the constant, so a misspelt name does not compile and a send whose argument no
// receiver on the object takes is reported (once per receiving kind) instead of vanishing.
//
//   inline constexpr Message<int> BeAttack{"BeAttack"};   // in a header the senders and receivers share
//   HC_OPERATIONS(BeAttack)                                // the receiver: void BeAttack(int damage)
//   world.SendMessage(enemy, msg::BeAttack, damage);       // or enemy.SendMessage(msg::BeAttack, damage)
//
// Delivery is the same as for plain names: with an int, receivers taking an int get it and receivers
// taking nothing are called too; without, only receivers taking nothing.
namespace hc {

template <class... Args>
struct Message;

template <>
struct Message<> {
  const char* name;
};

template <>
struct Message<int> {
  const char* name;
};

}  // namespace hc
