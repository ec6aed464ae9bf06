#pragma once
// How the host and the board's resident monitor agree on a download,
// through the chip's mailbox registers (numbered as the device library
// counts them). Both the download code and the simulated monitors read
// these.

#include <cstdint>

namespace monitor_mailbox {

// PCI download to RAM.
constexpr uint32_t kPciHandshake = 6;  // host announces and starts, the monitor reports ready
constexpr uint32_t kPciEntryPoint = 7;
constexpr uint32_t kPciAnnounce = 0xAAAAAAAA;
constexpr uint32_t kPciReady = 0x44444444;
constexpr uint32_t kPciStart = 0x55555555;

// Serial download: the request and its two arguments, read by the monitor
// when the IOP comes out of reset.
constexpr uint32_t kSerialLength = 5;   // mailbox A: length of a FLASH image's first record
constexpr uint32_t kSerialRequest = 6;  // mailbox B
constexpr uint32_t kSerialArgument = 7; // mailbox C: entry point (RAM) or FLASH offset
constexpr uint32_t kSerialRamRequest = 0xAAAABCDE;
constexpr uint32_t kSerialFlashRequest = 0xAAAAFAFA;

}  // namespace monitor_mailbox

// The IOP's FLASH service: the host asks for it with the request word and a
// doorbell code, the IOP answers with its buffer address; then the
// parameters go into the mailboxes and the same doorbell code starts the work.
namespace monitor_mailbox::flash_service {

constexpr uint32_t kRequestMailbox = 5;
constexpr uint32_t kBufferMailbox = 6;
constexpr uint32_t kOffsetMailbox = 5;
constexpr uint32_t kCountMailbox = 6;
constexpr uint32_t kTypeMailbox = 7;
constexpr uint32_t kCompletionMailbox = 6;
constexpr uint32_t kResultMailbox = 5;

constexpr uint32_t kRequest = 0x46594553;
constexpr uint32_t kAnswer = 0x45534659;
constexpr uint32_t kProgramDoorbell = 0x32466C53;
constexpr uint32_t kReadDoorbell = 0x34466C53;
constexpr uint32_t kDone = 0x444F4E45;
constexpr uint32_t kSuccess = 0;

}  // namespace monitor_mailbox::flash_service
