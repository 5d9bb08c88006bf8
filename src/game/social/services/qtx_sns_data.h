// What a social service's operations take and give. `ToDump` writes each as text for a log.
#pragma once

#include <string>
#include <variant>
#include <vector>

#include "engine/base/value.h"

namespace jorvel {

struct QTXSNSUser {
  std::string ID;
  std::string Name;
  std::string Gender;
};

struct QTXSNSLogout {
  // The player signed out on the service's own screen.
  bool Logout = false;
};

struct QTXSNSPostData {
  std::vector<std::string> ToIDs;
  std::vector<std::string> PostIDs;
  std::string Title;
  std::string Message;
  std::string ImageURL;
  std::string LinkURL;
  std::string MimeType;
  std::string FileName;
  std::vector<std::string> ExcludeIds;

  // The first of each list. Setting it does nothing once there is one.
  std::string ToID() const { return ToIDs.empty() ? "" : ToIDs.front(); }
  std::string PostID() const { return PostIDs.empty() ? "" : PostIDs.front(); }
};

// What a response carries; a null value when it carries nothing.
using QTXSNSData = std::variant<Value, QTXSNSUser, QTXSNSLogout>;

namespace QTXSNSDataExtensions {

// As "{a=[1,true]}".
std::string ToDump(const Value& value);
// As "[QTXSNSLogout: Logout=false]".
std::string ToDump(const QTXSNSUser& user);
std::string ToDump(const QTXSNSLogout& logout);
std::string ToDump(const QTXSNSPostData& post);

}  // namespace QTXSNSDataExtensions
}  // namespace jorvel
