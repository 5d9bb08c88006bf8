// The kinds of social service. Only GooglePlayGameServices has a provider.
#pragma once

namespace jorvel {

enum class SNS { None, Facebook, GameCenter, GooglePlus, LINE, Twitter, SMS, Mail, Instagram, GooglePlayGameServices };

}  // namespace jorvel
