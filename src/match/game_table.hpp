#pragma once
#include <array>

#include "presentation/types.hpp"

namespace pelvaro {

// Every object of a game screen that the match controller refers to (the screen's fields).
struct GameTable {
    ObjectHandle user1Seat, user2Seat, user3Seat, userSeat;
    ObjectHandle userSeatBGCircle;
    ObjectHandle textGameStart;
    ObjectHandle backsideCardObj;
    ObjectHandle centerPanel;
    ObjectHandle userCardHolderPanel;
    ObjectHandle cardTemplate;
    ObjectHandle selectRungViewContainer, RundSelectPopupView;
    ObjectHandle spadeRungButtonSelectRung, heartRungButtonSelectRung, clubRungButtonSelectRung,
        diamondRungButtonSelectRung;
    ObjectHandle userHandObject, opponentHandObject;
    ObjectHandle userHandCountText, opponentHandCountText;
    ObjectHandle hukamDeclareText;
    ObjectHandle hukamDisplayView, currentHukamImage;
    ObjectHandle gameResultText;
    ObjectHandle GameResultPopupViewcontainer, GameResultPopupView;
    ObjectHandle backPopupViewcontainer;
    ObjectHandle btnBack, btnQuit, btnQuit1, btnPlayAgain1, btnCloseBackView;
    // Held modes only; empty handles on a SingleSir table.
    ObjectHandle crownImage, unAssignCardContainer, unAssignCardHolder, unAssignHandText;
    ObjectHandle dealerObjectUser, dealerObjectUser1, dealerObjectUser2, dealerObjectUser3;

    // Ours, made after the table by addTableAids: a line naming each hand's winner, the
    // last-hand view with its button, and the hands so far in the leave-game view.
    ObjectHandle handWinnerText, btnLastHand, lastHandView, lastHandTitle, btnCloseLastHand, handsSoFarText;
    ObjectHandle lastHandCards[4], lastHandSeats[4];
    // The expert's hint (a line and a button) and the review of a finished game.
    ObjectHandle hintText, btnHint, btnReview, reviewView, reviewText, btnCloseReview;

    // Ours: what the table shows beyond the fields above, kept by the controller through
    // match/table_marks.hpp so that headless runs see it too.
    ObjectHandle turnRing;                                         // behind the seat whose turn it is
    ObjectHandle turnPrompt;                                       // over the human's row while he is to play
    std::array<ObjectHandle, 5> userPileStack, opponentPileStack;  // one back per hand, up to five
    ObjectHandle userHandUnit, opponentHandUnit;                   // "hand" or "hands"
    ObjectHandle resultScoreLine;                                  // the final counts in the result popup
    ObjectHandle trumpCallerText;                                  // who called the trump
};

}  // namespace pelvaro
