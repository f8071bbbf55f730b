#pragma once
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
};

// What the player reads for a seat: "You", "East", "Partner", "West".
const char* seatName(int seat);

}  // namespace pelvaro
