"""The checks that scripts/cuts.py makes of the launch after a cut, each on the answers of a small made-up flow."""
import os, sys, unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..', 'scripts'))
from cuts import judge  # noqa: E402


def tally(**counts):
    return {'ok': True, 'command': 'tally', **counts}


def line(command):
    return {'ok': True, 'command': command}


def reference(*tallies, said=(), spent=(), keeps=(), together=(), checked=None, moved=1):
    return {'tallies': list(tallies), 'said': list(said), 'spent': list(spent), 'keeps': list(keeps),
            'together': list(together), 'checked': checked or {}, 'moved': moved}


def check(first, *rest):
    """A relaunch that answers `first`, then wins a stage."""
    after = dict(first, cleared=first.get('cleared', 0) + 1)
    return [tally(**first), {'ok': True, 'command': 'clear 1', 'cleared': 1}, tally(**after), *rest]


class JudgeTest(unittest.TestCase):
    def assertJudged(self, cases):
        for why, flow, played, checked, wrong in cases:
            with self.subTest(why):
                found = judge(flow, played, checked)
                if wrong:
                    self.assertIsNotNone(found)
                    self.assertIn(wrong, found)
                else:
                    self.assertIsNone(found)

    def test_what_the_player_was_shown_is_kept(self):
        # A won stage of the carnival: the clear is booked at once, the points only once its popup is answered.
        won = reference(tally(cleared=45, carnival=20), tally(cleared=46, carnival=43),
                        said=[('until text 43', {'carnival': 43})],
                        checked={'cleared': 47})
        shown = [tally(cleared=45, carnival=20), line('until text 43')]
        self.assertJudged([
            ('points lost after the popup showed them', won, shown, check({'cleared': 46, 'carnival': 20}), 'carnival'),
            ('points kept', won, shown, check({'cleared': 46, 'carnival': 43}), None),
            ('cut before the popup, nothing shown yet', won, shown[:1], check({'cleared': 45, 'carnival': 20}), None),
        ])

    def test_the_parts_of_a_purchase_go_together(self):
        sale = reference(tally(cleared=15, coins=130), tally(cleared=15, coins=0, **{'item.10001': 2}),
                         together=[['coins', 'item.*']], checked={'cleared': 16})
        started = [tally(cleared=15, coins=130)]
        self.assertJudged([
            ('paid, and nothing came', sale, started, check({'cleared': 15, 'coins': 0}), 'purchase'),
            ('the goods, never paid for', sale, started, check({'cleared': 15, 'coins': 130, 'item.10001': 2}),
             'purchase'),
            ('before the purchase', sale, started, check({'cleared': 15, 'coins': 130}), None),
            ('after it', sale, started, check({'cleared': 15, 'coins': 0, 'item.10001': 2}), None),
        ])

    def test_a_count_stays_between_what_the_flow_said_and_where_it_goes(self):
        lost = reference(tally(cleared=2, coins=200, hearts=5), tally(cleared=3, coins=80, hearts=5),
                         spent=[('tap BtnPlay', {'hearts': 1})], checked={'cleared': 4})
        before = [tally(cleared=2, coins=200, hearts=5)]
        playing = before + [line('tap BtnPlay')]
        self.assertJudged([
            ('coins paid twice', lost, before, check({'cleared': 2, 'coins': -40, 'hearts': 5}), 'coins'),
            ('a box given twice', lost, before, check({'cleared': 2, 'coins': 200, 'hearts': 5, 'item.10001': 1}),
             'item.10001'),
            ('a heart gone before the stage began', lost, before, check({'cleared': 2, 'coins': 200, 'hearts': 4}),
             'hearts'),
            ('a heart gone with the stage begun', lost, playing, check({'cleared': 2, 'coins': 200, 'hearts': 4}),
             None),
            ('a heart gone in the tap that begins the stage, cut before it answered', lost,
             before + [{'ok': True, 'command': '(cut)', 'write': 40, 'during': 'tap BtnPlay'}],
             check({'cleared': 2, 'coins': 200, 'hearts': 4}), None),
        ])

    def test_a_mail_whose_command_was_carried_out_may_stay(self):
        grant = reference(tally(cleared=1, mail=2), tally(cleared=15, mail=2),
                          said=[('until text Day', {'cleared': 15})], keeps=[('tap Receive', {'mail': 1})],
                          checked={'cleared': 16})
        begun = [tally(cleared=1, mail=2), line('tap Receive')]
        self.assertJudged([
            ('the grant kept, its mail too', grant, begun, check({'cleared': 15, 'mail': 3}), None),
            ('a mail more before the receipt began', grant, begun[:1], check({'cleared': 1, 'mail': 3}), 'mail'),
        ])

    def test_a_flow_of_one_step_is_held_as_it_began_or_as_it_ended(self):
        # A save taken over from another device: this device's player, or the other's, never a mix.
        taken = dict(reference(tally(cleared=1, coins=10, name='Here'), tally(cleared=45, coins=500, name='There'),
                               checked={'cleared': 46}), one_step=True)
        begun = [tally(cleared=1, coins=10, name='Here')]
        self.assertJudged([
            ("the other's stages with this one's coins", taken, begun,
             check({'cleared': 45, 'coins': 10, 'name': 'There'}), 'neither'),
            ("the other's save", taken, begun, check({'cleared': 45, 'coins': 500, 'name': 'There'}), None),
            ("this one's", taken, begun, check({'cleared': 1, 'coins': 10, 'name': 'Here'}), None),
        ])

    def test_a_choice_is_kept_as_it_was_or_as_it_became(self):
        room = reference(tally(cleared=1, partner=20001, name='Traveller'), tally(cleared=1, partner=20011, name='Ayu'),
                         checked={'cleared': 2})
        chosen = [tally(cleared=1, partner=20001, name='Traveller')]
        self.assertJudged([
            ('a partner never chosen', room, chosen, check({'cleared': 1, 'partner': 0, 'name': 'Traveller'}),
             'partner'),
            ('a name lost', room, chosen, check({'cleared': 1, 'partner': 20011, 'name': ''}), 'name'),
            ('as chosen', room, chosen, check({'cleared': 1, 'partner': 20011, 'name': 'Ayu'}), None),
        ])

    def test_the_next_win_moves_the_player_on(self):
        won = reference(tally(cleared=45), tally(cleared=46), checked={'cleared': 47})
        replay = [tally(cleared=45), {'ok': True, 'command': 'clear 1', 'cleared': 1}, tally(cleared=45)]
        self.assertJudged([
            ('a replay of a cleared stage, the cut before the clear', won, [tally(cleared=45)], replay, 'nothing'),
            ('the next stage', won, [tally(cleared=45)], check({'cleared': 45}), None),
            ('the game cleared, where the whole flow ends with nothing more to clear',
             reference(tally(cleared=1079), tally(cleared=1080), checked={'cleared': 1080}, moved=0),
             [tally(cleared=1080)], [tally(cleared=1080), {'ok': True, 'command': 'clear 1', 'cleared': 1},
                                     tally(cleared=1080)], None),
        ])

    def test_the_player_plays_on_under_its_own_account(self):
        # A transfer whose kept file was lost after the hand-over: the device's own player must not play on as the
        # account that the transfer brought, whose next backup would replace that player's.
        moved = reference(tally(cleared=3, name='Local'), tally(cleared=4, name='Traveller'), checked={'cleared': 5})
        begun = [tally(cleared=3, name='Local')]
        self.assertJudged([
            ('the own player on the transferred account', moved, begun,
             check({'cleared': 3, 'name': 'Local', 'account': "another player's"}), 'account'),
            ('the own player on its own account', moved, begun,
             check({'cleared': 3, 'name': 'Local', 'account': 'own'}), None),
            ('the transferred player', moved, begun, check({'cleared': 4, 'name': 'Traveller', 'account': 'own'}),
             None),
        ])


if __name__ == '__main__':
    unittest.main()
