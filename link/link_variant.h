#pragma once
// What differs in the bridge link between the programs that share it: a const table per
// program (texts, commands, time-outs). The link code reads only this table.

#include <span>
#include <string_view>

namespace bridge_link {

struct LinkVariant {
  std::string_view program_name;        // "run <program> again"
  std::string_view settings_file_name;  // "For change edit the file <name>"
  std::string_view status_list;         // acknowledgement texts, joined
  // Commands that wait LONG_REPLY_TIMEOUT for their first reply byte; all others the short one.
  std::span<const std::string_view> long_timeout_commands;
  bool spin_blocks;     // "** ANISO" announces a spin block
  bool keep_exec_time;  // CommandExecTime is kept

  std::string_view greeting_command;  // written by CheckBridgeLink
  std::string_view greeting_reply;    // the 17 characters required

  // Headline and prompt of the "No message received" screen.
  std::string_view no_message_headline;
  std::string_view no_message_prompt;
  // Prompt at the end of the RS-232 failure screen.
  std::string_view rs232_prompt;
};

}  // namespace bridge_link
