// Every endpoint, through the real client to the real server.
#include "game/net/app_server.h"
#include "support/online_test.h"

namespace jorvel {
namespace {

using namespace Jorvel_App_API;
using testing::Contains;
using testing::Field;
using testing::IsEmpty;

using EndpointsTest = OnlineTest;

TEST_F(EndpointsTest, TwoPlayersBefriendGiftAndPart) {
  const OtherPlayer anna = AddPlayer("Anna");
  const auto isAnna = Field(&PublicProfile::FriendID, anna.friendId);
  EXPECT_EQ(Answer(ApiRequest::GetUsersSearch(anna.friendId)).Name, "Anna");

  // Withdrawn, then refused, then accepted.
  Answer(ApiRequest::PostFriendRequestsFromMeSend(anna.friendId));
  EXPECT_THAT(Answer(ApiRequest::GetFriendRequestsFromMe()).Users, Contains(isAnna));
  EXPECT_EQ(Finish(ApiRequest::PostFriendRequestsFromMeSend(anna.friendId)).error.Code, ErrorCode::kAlreadyRequesting);
  Answer(ApiRequest::PutFriendRequestsFromMeCancel(anna.friendId));
  As(anna, [&] { Answer(ApiRequest::PostFriendRequestsFromMeSend(player().FriendCode)); });
  EXPECT_THAT(Answer(ApiRequest::GetFriendRequestsToMe()).Users, Contains(isAnna));
  Answer(ApiRequest::PutFriendRequestsToMeRefuse(anna.friendId));
  Befriend(anna);
  EXPECT_THAT(Answer(ApiRequest::GetFriends()).Users, Contains(isAnna));

  EXPECT_THAT(Answer(ApiRequest::PostGifts({{anna.friendId}})).CouldntSendIDList, IsEmpty());
  As(anna, [&] {
    EXPECT_THAT(Answer(ApiRequest::GetMails()).Mails, Contains(Field(&Mail::SenderID, player().FriendCode)));
    Answer(ApiRequest::PostMailsACK());
    EXPECT_THAT(Answer(ApiRequest::GetMails()).Mails, IsEmpty());
  });

  Answer(ApiRequest::PutFriendsCancel(anna.friendId));
  EXPECT_THAT(Answer(ApiRequest::GetFriends()).Users, IsEmpty());
  EXPECT_THAT(OpenPopups(), IsEmpty());
}

}  // namespace
}  // namespace jorvel
