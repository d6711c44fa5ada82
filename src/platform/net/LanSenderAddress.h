#pragma once
// The text of a datagram's sender as discovery reports it.
#include <sys/socket.h>

#include <string>

namespace engine {

// Dotted IPv4 for IPv4 and IPv4-mapped IPv6 senders, IPv6 text for other IPv6 ones, "" otherwise.
std::string lanSenderAddress(const sockaddr_storage& from);

}  // namespace engine
